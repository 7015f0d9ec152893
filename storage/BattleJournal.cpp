#include "storage/BattleJournal.h"

#include "engine/Battle.h"
#include "storage/BattleFile.h"
#include "storage/BattleSnapshot.h"
#include "storage/Bytes.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace vesk {

namespace {

std::uint8_t Kind(JournalKind kind) {
    return static_cast<std::uint8_t>(kind);
}

std::string Text(const StepBytes& bytes) {
    return {bytes.begin(), bytes.end()};
}
StepBytes Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// What was noted, in the history's own form: the prelude of a step that did nothing else.
std::string NotedBytes(const std::vector<FieldChange>& noted) {
    StepContent step;
    step.prelude = noted;
    return Text(EncodeStep(step));
}

bool SameChanges(const std::vector<FieldChange>& a, const std::vector<FieldChange>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const FieldChange& x, const FieldChange& y) {
        return x.table == y.table && x.field == y.field && x.row == y.row && x.before == y.before &&
               x.after == y.after;
    });
}

}  // namespace

BattleJournal::BattleJournal(std::string path, const Battle& battle, History& history,
                             JournalWriter::FailureHandler onFailure, JournalTiming timing,
                             JournalWriter::SyncHandler onSynced, Bounds bounds)
    : battle_(battle),
      history_(history),
      bounds_(bounds),
      retry_(timing.retry),
      writer_(std::move(path), std::move(onFailure), timing, std::move(onSynced)) {
    files_ = FilesBytes(battle_);
    Rewrite();
    history_.Observe([this](const HistoryChange& change) { Changed(change); });
}

BattleJournal::~BattleJournal() {
    history_.Observe({});
}

void BattleJournal::Add(ChangeKind kind, std::string bytes) {
    ByteWriter out(change_);
    out.Number(static_cast<long long>(kind));
    out.Text(bytes);
}

// A step is written into the change with its length before it, as Add writes a text.
void BattleJournal::AddStep(ChangeKind kind, const StepBytes& step) {
    ByteWriter out(change_);
    out.Number(static_cast<long long>(kind));
    out.Number(static_cast<long long>(step.size()));
    change_.append(step.begin(), step.end());
}

// The battle as it stands, and the steps of the history around its point, as many as leave a
// quarter of the bounds for the changes before the next rewrite: half of them before the point
// first, then those after it, then more before.
void BattleJournal::Rewrite() {
    const std::size_t point = history_.Point();
    const std::size_t size = history_.size();
    const std::size_t most = bounds_.steps / 4 * 3;
    const std::size_t mostBytes = bounds_.stepBytes / 4 * 3;
    // The steps are written out as the window takes them in; only a rewrite needs them all.
    std::deque<std::string> held;
    std::size_t first = point;
    std::size_t last = point;
    std::size_t bytes = 0;
    auto takeIn = [&](bool before, std::size_t count, std::size_t room) {
        if (last - first >= count) return false;
        std::string step = Text(history_.Bytes(before ? first - 1 : last));
        if (bytes + step.size() > room) return false;
        bytes += step.size();
        if (before) {
            held.push_front(std::move(step));
            --first;
        } else {
            held.push_back(std::move(step));
            ++last;
        }
        return true;
    };
    // Where the battle stands after an undo, the step undone begins it: that step stays.
    if (history_.PreludeShown() && last < size)
        takeIn(false, most + 1, std::numeric_limits<std::size_t>::max());
    while (first > 0 && takeIn(true, most / 2, mostBytes / 2)) {
    }
    while (last < size && takeIn(false, most, mostBytes)) {
    }
    while (first > 0 && takeIn(true, most, mostBytes)) {
    }

    std::vector<JournalRecord> records;
    records.reserve(last - first + 3);
    records.push_back({Kind(JournalKind::Snapshot), SnapshotBytes(battle_)});
    for (std::string& step : held) records.push_back({Kind(JournalKind::Held), std::move(step)});
    std::string start;
    ByteWriter out(start);
    out.Number(static_cast<long long>(point - first));
    out.Number(history_.PreludeShown() ? 1 : 0);
    records.push_back({Kind(JournalKind::Start), std::move(start)});
    // What the history and the files do not hold, as the first change after the start.
    noted_ = history_.Noted();
    change_.clear();
    Add(ChangeKind::Files, files_);
    if (!noted_.empty()) Add(ChangeKind::Noted, NotedBytes(noted_));
    records.push_back({Kind(JournalKind::Change), std::exchange(change_, {})});

    offset_ = -static_cast<long long>(first);
    heldSize_ = last - first;
    livePoint_ = point;
    liveSize_ = size;
    rewriteWanted_ = false;
    journalSteps_ = heldSize_;
    journalStepBytes_ = bytes;
    lastTicket_ = writer_.Rewrite(std::move(records));
    rewritten_ = std::chrono::steady_clock::now();
}

// Where the point is among the steps the journal holds; out of them, the journal is rewritten.
long long BattleJournal::HeldPoint(std::size_t point) {
    const long long held = static_cast<long long>(point) + offset_;
    if (held < 0 || held > static_cast<long long>(heldSize_)) rewriteWanted_ = true;
    return std::clamp<long long>(held, 0, static_cast<long long>(heldSize_));
}

void BattleJournal::Changed(const HistoryChange& change) {
    const bool kept = std::exchange(justKept_, false);
    switch (change.kind) {
        case HistoryChange::Kind::Recorded: {
            // The steps after the point went just before; the replay drops them itself.
            heldSize_ = static_cast<std::size_t>(HeldPoint(change.first)) + 1;
            livePoint_ = liveSize_ = change.first + 1;
            noted_.clear();
            const StepBytes& step = history_.Bytes(change.first);
            keystrokes_ = keystrokes_ && !ReadStepHeader(step).mergeKey.empty();
            AddStep(ChangeKind::Recorded, step);
            justKept_ = true;
            break;
        }
        case HistoryChange::Kind::Joined:
            noted_.clear();
            AddStep(ChangeKind::Joined, history_.Bytes(change.first));
            justKept_ = true;
            break;
        case HistoryChange::Kind::Dropped:
            if (kept && change.first == 0) {
                // The oldest, beyond the history's bound: the journal keeps them till its rewrite.
                offset_ += static_cast<long long>(change.count);
                livePoint_ -= std::min(livePoint_, change.count);
                liveSize_ -= std::min(liveSize_, change.count);
            } else if (change.first == livePoint_) {
                // The steps after the point, before a new step; the replay drops them with it.
                liveSize_ = livePoint_;
            } else if (change.first + 1 == livePoint_ && livePoint_ == liveSize_) {
                // A keystroke took its box back: the step it was joined to goes.
                livePoint_ = liveSize_ = change.first;
                if (heldSize_ > 0) --heldSize_;
                noted_ = history_.Noted();
                keystrokes_ = false;
                Add(ChangeKind::Emptied, {});
            } else {
                rewriteWanted_ = true;
            }
            break;
        case HistoryChange::Kind::Undone:
        case HistoryChange::Kind::Redone: {
            livePoint_ = change.first + (change.kind == HistoryChange::Kind::Redone ? 1 : 0);
            noted_.clear();
            keystrokes_ = false;
            std::string point;
            ByteWriter(point).Number(HeldPoint(livePoint_));
            Add(ChangeKind::Moved, std::move(point));
            break;
        }
    }
}

void BattleJournal::StepEnded() {
    justKept_ = false;
    if (!SameChanges(history_.Noted(), noted_)) {
        noted_ = history_.Noted();
        keystrokes_ = false;
        Add(ChangeKind::Noted, NotedBytes(noted_));
    }
    // A file command changes a few short texts; comparing them costs less than a record.
    if (std::string files = FilesBytes(battle_); files != files_) {
        files_ = files;
        keystrokes_ = false;
        Add(ChangeKind::Files, std::move(files));
    }
    if (change_.empty()) return;
    const auto urgency = keystrokes_ ? JournalWriter::Urgency::Keystroke : JournalWriter::Urgency::Command;
    // Every change counts against the bounds, an undo or a selection as much as a step.
    ++journalSteps_;
    journalStepBytes_ += change_.size();
    lastTicket_ =
        writer_.Append(Kind(JournalKind::Change), std::exchange(change_, writer_.Buffer()), urgency);
    keystrokes_ = true;
    // A journal that failed (the disk was full) is written afresh now and then: once the disk
    // has room again, the battle is kept again.
    const bool retry = !writer_.Working() && std::chrono::steady_clock::now() - rewritten_ >= retry_;
    if (retry || rewriteWanted_ || journalSteps_ > bounds_.steps || journalStepBytes_ > bounds_.stepBytes)
        Rewrite();
}

void BattleJournal::Close() {
    history_.Observe({});
    writer_.Close();
}

namespace {

// One change of a Change record, read and checked before anything is done with it.
struct ReadChange {
    ChangeKind kind = ChangeKind::Recorded;
    StepBytes step;                  // Recorded, Joined
    std::vector<FieldChange> noted;  // Noted
    std::size_t point = 0;           // Moved
    Battle files;                    // Files: the last file name and the files
};

bool Read(ChangeKind kind, const std::string& bytes, ReadChange& change) {
    change.kind = kind;
    switch (kind) {
        case ChangeKind::Recorded:
        case ChangeKind::Joined:
            change.step = Bytes(bytes);
            return !bytes.empty();
        case ChangeKind::Noted:
            change.noted = ReadPrelude(Bytes(bytes));
            return true;
        case ChangeKind::Emptied:
            return bytes.empty();
        case ChangeKind::Moved: {
            ByteReader in(bytes);
            change.point = in.Number<std::size_t>(0, std::numeric_limits<int>::max());
            return in.ok() && in.AtEnd();
        }
        case ChangeKind::Files:
            return ReadFiles(bytes, change.files);
    }
    return false;
}

void Apply(ReadChange& change, Battle& battle, History& history) {
    switch (change.kind) {
        case ChangeKind::Recorded:
            history.ReplayRecorded(battle, std::move(change.step));
            break;
        case ChangeKind::Joined:
            history.ReplayJoined(battle, std::move(change.step));
            break;
        case ChangeKind::Emptied:
            history.ReplayEmptied(battle);
            break;
        case ChangeKind::Moved:
            history.GoTo(battle, change.point);
            break;
        case ChangeKind::Noted:
            history.ReplayNoted(battle, std::move(change.noted));
            break;
        case ChangeKind::Files:
            battle.State.LastFilename = std::move(change.files.State.LastFilename);
            battle.Files = std::move(change.files.Files);
            break;
    }
}

// Replays the records after the start; stops before the first one that does not read whole, so
// that a step comes back whole or not at all. False also when a record leaves what no battle can
// be: then nothing can be trusted.
bool Replay(const std::vector<JournalRecord>& records, std::size_t from, Battle& battle, History& history,
            bool& damaged) {
    for (std::size_t i = from; i < records.size(); ++i) {
        const JournalRecord& record = records[i];
        std::vector<ReadChange> changes;
        ByteReader in(record.payload);
        while (in.ok() && !in.AtEnd()) {
            const auto kind = static_cast<ChangeKind>(
                in.Number<std::uint8_t>(1, static_cast<long long>(ChangeKind::Emptied)));
            const std::string bytes = in.Text();
            if (in.ok() && !Read(kind, bytes, changes.emplace_back())) in.Fail();
        }
        if (record.kind != Kind(JournalKind::Change) || !in.ok()) {
            damaged = true;
            return true;
        }
        for (ReadChange& change : changes) Apply(change, battle, history);
        if (!WithinTables(battle)) return false;
    }
    return true;
}

// Whether every battle the history goes through, undoing to its start and redoing to its end, is
// one the program can show; the battle comes back where it stood.
bool WholeHistory(Battle& battle, History& history) {
    Battle walked = battle;
    History walking = history;
    const std::size_t point = walking.Point();
    while (walking.CanUndo()) {
        walking.Undo(walked);
        if (!WithinTables(walked)) return false;
    }
    while (walking.CanRedo()) {
        walking.Redo(walked);
        if (!WithinTables(walked)) return false;
    }
    (void)point;
    return true;
}

}  // namespace

std::optional<BroughtBack> BringBack(std::string_view journalBytes) {
    const JournalContents contents = ReadJournal(journalBytes);
    const std::vector<JournalRecord>& records = contents.records;
    if (records.empty() || records[0].kind != Kind(JournalKind::Snapshot)) return std::nullopt;
    BroughtBack brought;
    brought.battle = std::make_unique<Battle>();
    Battle& battle = *brought.battle;
    if (!ReadSnapshot(records[0].payload, battle)) return std::nullopt;
    brought.damaged = contents.damaged;

    std::deque<StepBytes> held;
    std::size_t next = 1;
    for (; next < records.size() && records[next].kind == Kind(JournalKind::Held); ++next)
        held.push_back(Bytes(records[next].payload));
    std::size_t point = 0;
    bool shown = false;
    bool whole = false;
    if (next < records.size() && records[next].kind == Kind(JournalKind::Start)) {
        ByteReader in(records[next].payload);
        point = in.Number<std::size_t>(0, static_cast<long long>(held.size()));
        shown = in.Number<int>(0, 1) == 1;
        whole = in.ok() && in.AtEnd();
        ++next;
    }
    // Without a whole start the battle still comes back, with no steps to undo.
    if (!whole) {
        held.clear();
        point = 0;
        shown = false;
        brought.damaged = true;
        next = records.size();
    }
    brought.history = std::make_unique<History>(battle, std::move(held), point, shown);
    if (!Replay(records, next, battle, *brought.history, brought.damaged)) return std::nullopt;
    if (!WholeHistory(battle, *brought.history)) {
        brought.history = std::make_unique<History>(battle);
        brought.damaged = true;
    }
    battle.State.Caption = BattleCaption(battle);
    return brought;
}

bool WorthBringingBack(const BroughtBack& brought) {
    const Battle& battle = *brought.battle;
    return battle.CombatantCount > 0 || battle.EventCount > 0 || !battle.State.LogText.empty() ||
           brought.history->size() > 0;
}

std::string BringBackQuestion(const BroughtBack& brought) {
    const History& history = *brought.history;
    std::string question = "VESK was not closed properly. Bring back the battle as it stood";
    int phase = brought.battle->State.Phase;
    if (history.CanUndo()) {
        const StepHeader step = history.Describe(history.Point() - 1);
        question += " after " + StepName(step);
        phase = step.phase;
    }
    if (phase >= 0) question += " on phase " + std::to_string(phase);
    return question + "?";
}

}  // namespace vesk
