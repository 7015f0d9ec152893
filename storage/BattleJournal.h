#pragma once

#include "engine/History.h"
#include "storage/JournalWriter.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

struct Battle;

// The kinds of the journal's records. A journal begins with a whole copy of the battle, the steps
// the history held then and its point; then comes one Change record per step that changed
// anything, holding all the step changed, so that a crash keeps a step whole or not at all.
enum class JournalKind : std::uint8_t {
    Snapshot = 1,  // the battle as it stood at the history's point
    Held = 2,      // one step the history held, oldest first
    Start = 3,     // the point among the held steps, and how the battle stands there
    Change = 4,    // the changes of one command or keystroke, each of a kind below
};
// The changes a Change record holds, in the order they happened.
enum class ChangeKind : std::uint8_t {
    Recorded = 1,  // a new step
    Joined = 2,    // the last step as the latest keystroke left it
    Moved = 3,     // the point after an undo, a redo or a jump
    Files = 4,     // what the file commands changed outside the history
    Noted = 5,     // what changed outside any step (a selection): where the next step begins
    Emptied = 6,   // the last step gone: the keystroke took its box back as it was
};

// How much of the history a journal holds before it is rewritten.
struct JournalBounds {
    std::size_t steps = History::kStepBound;      // as many changes as the history holds steps
    std::size_t stepBytes = History::kByteBound;  // and as many bytes of them
};

// Keeps the journal of the battle in the window: as the history changes (it observes it) and as
// each command or keystroke ends, the change goes to the journal's writer, which syncs it off the
// command's path. From time to time it rewrites the journal compactly: the battle now, and the newest steps
// of the history, so that the journal never holds more than the battle and the history's bound.
class BattleJournal {
public:
    using Bounds = JournalBounds;

    // Starts the journal at path (a name no file holds yet) with the battle as it stands and what
    // the history holds, and observes the history until the end.
    BattleJournal(std::string path, const Battle& battle, History& history,
                  JournalWriter::FailureHandler onFailure, JournalTiming timing = {},
                  JournalWriter::SyncHandler onSynced = {}, Bounds bounds = {});
    ~BattleJournal();
    BattleJournal(const BattleJournal&) = delete;
    BattleJournal& operator=(const BattleJournal&) = delete;

    // What the history tells of each change.
    void Changed(const HistoryChange& change);
    // At the end of every command and keystroke: writes all it changed as one record.
    void StepEnded();
    // A clean exit: the journal is closed and goes.
    void Close();

    JournalWriter& writer() { return writer_; }
    // The ticket of the last record queued: it is on the disk once the writer has synced it.
    std::uint64_t LastTicket() const { return lastTicket_; }

private:
    void Add(ChangeKind kind, std::string bytes);
    void AddStep(ChangeKind kind, const StepBytes& step);
    void Rewrite();
    long long HeldPoint(std::size_t point);

    const Battle& battle_;
    History& history_;
    const Bounds bounds_;
    const std::chrono::milliseconds retry_;
    JournalWriter writer_;
    std::chrono::steady_clock::time_point rewritten_;
    // How many step records, and how many of their bytes, the journal holds.
    std::size_t journalSteps_ = 0;
    // The steps the journal holds are a window of the history's: a held step's index is the
    // history's plus offset_, and heldSize_ of them are held. The history's point as last told.
    long long offset_ = 0;
    std::size_t heldSize_ = 0;
    std::size_t livePoint_ = 0;
    std::size_t liveSize_ = 0;
    // Whether the history just kept a step: steps it drops then are its oldest, beyond its bound.
    bool justKept_ = false;
    // An undo or redo beyond the held steps: only a rewrite keeps the battle.
    bool rewriteWanted_ = false;
    std::size_t journalStepBytes_ = 0;
    // The changes of the step under way, and whether all of them are keystrokes.
    std::string change_;
    bool keystrokes_ = true;
    std::string files_;
    std::vector<FieldChange> noted_;
    std::uint64_t lastTicket_ = 0;
};

// A battle brought back from a journal, with its undo history.
struct BroughtBack {
    std::unique_ptr<Battle> battle;
    std::unique_ptr<History> history;
    // Whether part of the journal could not be read: what came after it is lost.
    bool damaged = false;
};

// The battle a journal holds, as it stood after its last valid record; std::nullopt when it holds
// none (not even its first copy of the battle is whole). The preferences are left at their start.
std::optional<BroughtBack> BringBack(std::string_view journalBytes);

// Whether the battle holds anything worth bringing back: rows, a log or steps.
bool WorthBringingBack(const BroughtBack& brought);
// "VESK was not closed properly. Bring back the battle as it stood after <step> on phase <N>?"
std::string BringBackQuestion(const BroughtBack& brought);

}  // namespace vesk
