#pragma once

#include "engine/Battle.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vesk {

// One field of a record or of the battle, before and after a change. Every number and flag of the
// battle fits a long long.
using FieldValue = std::variant<long long, std::string>;
enum class FieldTable : std::uint8_t { Combatant, Event, Battle };
struct FieldChange {
    FieldTable table = FieldTable::Battle;
    std::uint8_t field = 0;  // the place in the record's list of stepped fields
    std::int16_t row = 0;
    FieldValue before;
    FieldValue after;
};

// Brings every stepped field of base (those the records list as held by the history) to now's
// value, noting each that differed in changes, when given.
void CompareFields(Battle& base, const Battle& now, std::vector<FieldChange>* changes);
// Gives each field its value after the changes (forward) or before them, in battle.
void SetFields(Battle& battle, const std::vector<FieldChange>& changes, bool forward);
// Joins later changes into changes: each field keeps its first "before" and takes the latest
// "after"; a field back at its first value is no change.
void MergeChanges(std::vector<FieldChange>& changes, std::vector<FieldChange>&& later);

// What a step did to the log: the text it appended after `lengthBefore`, or, when it replaced the
// log (a new battle, Clear Log, a file opened), the whole text before and after.
struct LogChange {
    bool replaced = false;
    std::size_t lengthBefore = 0;
    std::string appended;
    std::string before;
    std::string after;
};

// A step as it is made: what was done and about whom, and the changes with their whole values.
struct StepContent {
    std::string what;   // "Take"
    std::string about;  // "Grûk"; empty when the step is about nobody
    int phase = -1;     // the phase the step began in
    // Consecutive steps with the same key (an editor box of one row) make one step.
    std::string mergeKey;
    // What changed outside any step since the step before (a selection, the WS box): undoing the
    // step comes back to it, undoing the one before takes it back too.
    std::vector<FieldChange> prelude;
    std::vector<FieldChange> fields;
    std::optional<LogChange> log;
    std::optional<std::pair<std::vector<FreshBonus>, std::vector<FreshBonus>>> freshBonuses;

    bool empty() const { return fields.empty() && !log && !freshBonuses; }
};

// A step as the history keeps it: bytes that hold everything to undo and redo it, so that what is
// counted against the history's bound, and what a journal writes to the disk, is exactly what is
// kept. Numbers are small integers, a changed text only the part that changed, each text once.
using StepBytes = std::vector<std::uint8_t>;
StepBytes EncodeStep(const StepContent& step);

// What a step's bytes say of it without its changes.
struct StepHeader {
    std::string what;
    std::string about;
    int phase = -1;
    std::string mergeKey;
};
StepHeader ReadStepHeader(const StepBytes& bytes);
// The prelude with its whole values, as it was made.
std::vector<FieldChange> ReadPrelude(const StepBytes& bytes);

// Play a step on the battle and on the history's copy of it, which agree on every field the step
// holds: forward from where it began (or its prelude began) to where it ended, or back.
void PlayPrelude(const StepBytes& bytes, bool forward, Battle& battle, Battle& base);
void PlayChanges(const StepBytes& bytes, bool forward, Battle& battle, Battle& base);

}  // namespace vesk
