#include "engine/History.h"
#include "engine/TextCut.h"

#include <algorithm>
#include <utility>

namespace vesk {

namespace {

// What holds a step beside its bytes: its place in the history and the heap block's own header.
constexpr std::size_t kStepOverhead = sizeof(StepBytes) + 2 * sizeof(void*);

}  // namespace

std::string StepName(const StepHeader& step) {
    return step.about.empty() ? step.what : step.what + " (" + step.about + ")";
}

std::size_t History::Cost(const StepBytes& step) {
    return step.capacity() + kStepOverhead;
}

History::History(const Battle& battle, std::size_t stepBound, std::size_t byteBound)
    : stepBound_(std::max<std::size_t>(stepBound, 1)),
      byteBound_(byteBound),
      base_(battle),
      baseReplacements_(battle.State.LogText.Replacements()) {}

void History::Tell(HistoryChange::Kind kind, std::size_t first, std::size_t count) const {
    if (observer_) observer_(HistoryChange{kind, first, count});
}

void History::Compare(const Battle& battle, StepContent& step) {
    CompareFields(base_, battle, &step.fields);

    std::vector<FreshBonus>& bonuses = base_.State.FreshBonuses;
    if (bonuses != battle.State.FreshBonuses) {
        step.freshBonuses.emplace(bonuses, battle.State.FreshBonuses);
        bonuses = battle.State.FreshBonuses;
    }

    const CombatLog& log = battle.State.LogText;
    CombatLog& baseLog = base_.State.LogText;
    if (log.Replacements() != baseReplacements_) {
        baseReplacements_ = log.Replacements();
        if (log.Text() == baseLog.Text()) return;
        step.log = LogChange{true, 0, {}, baseLog.Text(), log.Text()};
        baseLog.Replace(log.Text());
    } else if (log.size() > baseLog.size()) {
        const std::string_view appended = std::string_view(log.Text()).substr(baseLog.size());
        step.log = LogChange{false, baseLog.size(), std::string(appended), {}, {}};
        baseLog.Append(appended);
    }
}

void History::Note(const Battle& battle) {
    // Only the fields: the log and the bonuses change in steps alone, and what they took outside
    // one is taken as it is.
    StepContent noted;
    Compare(battle, noted);
    if (!noted.fields.empty()) MergeChanges(pending_, std::move(noted.fields));
}

void History::DropAfterPoint() {
    if (point_ == steps_.size()) return;
    const std::size_t count = steps_.size() - point_;
    for (std::size_t i = point_; i < steps_.size(); ++i) bytes_ -= Cost(steps_[i]);
    steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(point_), steps_.end());
    Tell(HistoryChange::Kind::Dropped, point_, count);
}

void History::Push(StepBytes step) {
    bytes_ += Cost(step);
    steps_.push_back(std::move(step));
    ++point_;
    Tell(HistoryChange::Kind::Recorded, steps_.size() - 1);
    Trim();
}

void History::Trim() {
    // Beyond either bound the oldest steps go, the new one too when it alone is too big to keep.
    std::size_t drop = 0;
    while (drop < steps_.size() && (steps_.size() - drop > stepBound_ || bytes_ > byteBound_))
        bytes_ -= Cost(steps_[drop++]);
    if (drop == 0) return;
    steps_.erase(steps_.begin(), steps_.begin() + static_cast<std::ptrdiff_t>(drop));
    point_ -= drop;
    if (steps_.empty()) open_.reset();
    Tell(HistoryChange::Kind::Dropped, 0, drop);
}

bool History::JoinLast(StepContent& step, Join join) {
    if (!open_ || step.mergeKey.empty() || open_->mergeKey != step.mergeKey || point_ != steps_.size() ||
        steps_.empty())
        return false;
    StepContent& last = *open_;
    if (join == Join::SameBox) {
        if (!pending_.empty() || step.log || step.freshBonuses) return false;
        // The latest name: an edited name names the step as it now reads.
        last.what = std::move(step.what);
        last.about = std::move(step.about);
    } else {
        // Only appended log text joins: a log replaced is a step of its own.
        if ((step.log && step.log->replaced) || (step.log && last.log && last.log->replaced)) return false;
        // What was noted since the last step happened after it began: it joins it too.
        MergeChanges(last.fields, std::move(pending_));
        pending_.clear();
        if (step.log && last.log)
            last.log->appended += step.log->appended;
        else if (step.log)
            last.log = std::move(step.log);
        if (step.freshBonuses && last.freshBonuses)
            last.freshBonuses->second = std::move(step.freshBonuses->second);
        else if (step.freshBonuses)
            last.freshBonuses = std::move(step.freshBonuses);
        if (last.freshBonuses && last.freshBonuses->first == last.freshBonuses->second)
            last.freshBonuses.reset();
    }
    MergeChanges(last.fields, std::move(step.fields));
    bytes_ -= Cost(steps_.back());
    steps_.pop_back();
    --point_;
    if (last.empty()) {
        pending_ = std::move(last.prelude);
        open_.reset();
        Tell(HistoryChange::Kind::Dropped, steps_.size());
        return true;
    }
    bytes_ += Cost(steps_.emplace_back(EncodeStep(last)));
    ++point_;
    Tell(HistoryChange::Kind::Joined, steps_.size() - 1);
    Trim();
    return true;
}

bool History::Record(const Battle& battle, std::string what, std::string about, int phase,
                     std::string_view mergeKey, Join join) {
    StepContent step;
    Compare(battle, step);
    if (step.empty()) return false;
    step.what = std::move(what);
    step.about =
        about.size() > kStepAboutCharacters ? CutToCharacters(about, kStepAboutCharacters) : std::move(about);
    step.phase = phase;
    step.mergeKey = mergeKey;
    if (JoinLast(step, join)) return true;
    // The steps after the point are dropped; where the first of them began, the new one begins.
    if (preludeShown_) {
        std::vector<FieldChange> noted = std::move(pending_);
        pending_ = ReadPrelude(steps_[point_]);
        MergeChanges(pending_, std::move(noted));
        preludeShown_ = false;
    }
    DropAfterPoint();
    step.prelude = std::move(pending_);
    pending_.clear();
    open_.reset();
    StepBytes bytes = EncodeStep(step);
    if (!step.mergeKey.empty()) open_ = std::move(step);
    Push(std::move(bytes));
    return true;
}

// From where step point_ ended (or where the next one began) to where it began.
void History::StepBack(Battle& battle) {
    if (preludeShown_) PlayPrelude(steps_[point_], false, battle, base_);
    --point_;
    PlayChanges(steps_[point_], false, battle, base_);
    baseReplacements_ = battle.State.LogText.Replacements();
    preludeShown_ = true;
    Tell(HistoryChange::Kind::Undone, point_);
}

// From where step point_ + 1 began (or where the one before ended) to where it ended.
void History::StepForward(Battle& battle) {
    if (!preludeShown_) PlayPrelude(steps_[point_], true, battle, base_);
    PlayChanges(steps_[point_], true, battle, base_);
    baseReplacements_ = battle.State.LogText.Replacements();
    preludeShown_ = false;
    Tell(HistoryChange::Kind::Redone, point_);
    ++point_;
}

void History::Undo(Battle& battle) {
    if (CanUndo()) GoTo(battle, point_ - 1);
}

void History::Redo(Battle& battle) {
    if (CanRedo()) GoTo(battle, point_ + 1);
}

void History::GoTo(Battle& battle, std::size_t point) {
    if (point > steps_.size()) point = steps_.size();
    Note(battle);
    if (point == point_) return;
    // What changed since the point is no step: it goes, so that the base and the battle agree on
    // every field a step restores.
    SetFields(battle, pending_, false);
    SetFields(base_, pending_, false);
    pending_.clear();
    open_.reset();
    while (point_ > point) StepBack(battle);
    while (point_ < point) StepForward(battle);
}

History::History(const Battle& battle, std::deque<StepBytes> steps, std::size_t point, bool preludeShown,
                 std::size_t stepBound, std::size_t byteBound)
    : History(battle, stepBound, byteBound) {
    steps_ = std::move(steps);
    for (const StepBytes& step : steps_) bytes_ += Cost(step);
    point_ = std::min(point, steps_.size());
    preludeShown_ = preludeShown && point_ < steps_.size();
    Trim();
}

void History::ReplayRecorded(Battle& battle, StepBytes step) {
    // As Record: where the step after the point began, the new one begins, and the rest goes.
    if (preludeShown_) PlayPrelude(steps_[point_], false, battle, base_);
    preludeShown_ = false;
    pending_.clear();
    open_.reset();
    DropAfterPoint();
    PlayPrelude(step, true, battle, base_);
    PlayChanges(step, true, battle, base_);
    baseReplacements_ = battle.State.LogText.Replacements();
    Push(std::move(step));
}

void History::ReplayJoined(Battle& battle, StepBytes step) {
    if (steps_.empty() || point_ != steps_.size()) return;
    // Back to where the last step began, then on to where the joined one ends: a field the join
    // took back to its first value is in neither.
    PlayChanges(steps_.back(), false, battle, base_);
    PlayChanges(step, true, battle, base_);
    baseReplacements_ = battle.State.LogText.Replacements();
    bytes_ -= Cost(steps_.back());
    bytes_ += Cost(step);
    steps_.back() = std::move(step);
    Trim();
}

void History::ReplayEmptied(Battle& battle) {
    if (steps_.empty() || point_ != steps_.size()) return;
    PlayChanges(steps_.back(), false, battle, base_);
    baseReplacements_ = battle.State.LogText.Replacements();
    pending_ = ReadPrelude(steps_.back());
    bytes_ -= Cost(steps_.back());
    steps_.pop_back();
    --point_;
    open_.reset();
}

void History::ReplayNoted(Battle& battle, std::vector<FieldChange> noted) {
    // What is noted stands in the battle and in the base alike, as Note leaves them.
    for (Battle* target : {&battle, &base_}) {
        SetFields(*target, pending_, false);
        SetFields(*target, noted, true);
    }
    pending_ = std::move(noted);
}

}  // namespace vesk
