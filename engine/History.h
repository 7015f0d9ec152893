#pragma once

#include "engine/Battle.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vesk {

// One field of a record or of the battle state, before and after a step. Every number and flag
// of the battle fits a long long.
using FieldValue = std::variant<long long, std::string>;
enum class FieldTable : std::uint8_t { Combatant, Event, Battle };
struct FieldChange {
    FieldTable table = FieldTable::Battle;
    std::uint8_t field = 0;
    std::int16_t row = 0;
    FieldValue before;
    FieldValue after;
};

// What a step did to the log: the text it appended after `lengthBefore`, or, when it replaced
// the log (a new battle, Clear Log, a file opened), the whole text before and after.
struct LogChange {
    bool replaced = false;
    std::size_t lengthBefore = 0;
    std::string appended;
    std::string before;
    std::string after;
};

// One command's change to the battle, as the differences it left: never a copy of the battle.
struct HistoryStep {
    std::string name;  // "Take (Grûk)"
    int phase = -1;    // the phase the step began in
    // What changed outside any step since the step before (a selection, the WS box): undoing
    // this step comes back to it, undoing the one before takes it back too.
    std::vector<FieldChange> prelude;
    std::vector<FieldChange> fields;
    std::optional<LogChange> log;
    std::optional<std::pair<std::vector<FreshBonus>, std::vector<FreshBonus>>> freshBonuses;
    // Consecutive steps with the same key (an editor box of one row) make one step.
    std::string mergeKey;

    bool empty() const { return fields.empty() && !log && !freshBonuses; }
};

// The undo history of a battle: the steps in order and the point between them that the battle
// stands at. It keeps one copy of the battle as it stood at the point (the base) and finds what a
// step changed by comparing with it. The preferences, LoadingFields and what is on the disk
// (Battle::Files) are not part of it: undoing never asks for a file again nor writes one, and it
// brings back which battle is in the window, never what its file holds.
class History {
public:
    explicit History(const Battle& battle, std::size_t capacity = 20000);

    // Notes what changed since the base outside any step (a selection, the WS box): the next step
    // begins from it.
    void Note(const Battle& battle);
    // Makes what changed since the base the step `name`, dropping the steps after the point. A
    // step that changed nothing is not kept. With a mergeKey equal to the last step's, and no other
    // step or undo in between, the change joins that step. Returns whether a step was kept.
    bool Record(const Battle& battle, std::string name, int phase, std::string_view mergeKey = {});

    bool CanUndo() const { return point_ > 0; }
    bool CanRedo() const { return point_ < steps_.size(); }
    // The names of the step an undo or redo would take back or do again; empty when none.
    std::string UndoName() const;
    std::string RedoName() const;
    void Undo(Battle& battle);
    void Redo(Battle& battle);
    // Brings the battle to just after step `point` - 1, as that step left it; 0 is the start,
    // where the first step began. Going back stops where each step began, so what was noted
    // before a step comes back with it.
    void GoTo(Battle& battle, std::size_t point);

    std::size_t size() const { return steps_.size(); }
    std::size_t Point() const { return point_; }
    const HistoryStep& Step(std::size_t index) const { return steps_.at(index); }

private:
    // Records the differences between the base and the battle into step (when given) and brings
    // the base up to date.
    void Compare(const Battle& battle, HistoryStep* step);
    void Set(Battle& battle, const std::vector<FieldChange>& changes, bool forward);
    void Apply(Battle& battle, const HistoryStep& step, bool forward);
    void StepBack(Battle& battle);
    void StepForward(Battle& battle);

    std::deque<HistoryStep> steps_;
    std::size_t point_ = 0;
    std::size_t capacity_;
    Battle base_;
    std::uint64_t baseReplacements_ = 0;
    bool mergeOpen_ = false;
    // Noted since the last step, for the next one.
    std::vector<FieldChange> pending_;
    // Whether the battle stands where the step after the point began, and not where the step
    // before it ended: after an undo.
    bool preludeShown_ = false;
};

}  // namespace vesk
