#pragma once

#include "engine/Battle.h"
#include "engine/HistoryStep.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

// A change of the history, for whoever follows it step by step (a journal on the disk) without
// living in it. Indexes count from the oldest step kept when the change happened.
struct HistoryChange {
    enum class Kind {
        Recorded,  // step `first` was recorded at the end
        Joined,    // step `first`, the last, took in a change of the same box
        Undone,    // step `first` was taken back
        Redone,    // step `first` was done again
        Dropped,   // steps `first` to `first + count - 1` are gone; the later ones move down
    };
    Kind kind = Kind::Recorded;
    std::size_t first = 0;
    std::size_t count = 1;
};

// The undo history of a battle: the steps in order and the point between them that the battle
// stands at. It keeps one copy of the battle as it stood at the point (the base) and finds what a
// step changed by comparing with it; each step is kept as bytes (StepBytes). It is bounded in
// steps and in bytes: beyond either bound the oldest steps go. The preferences, LoadingFields and
// what is on the disk (Battle::Files) are not part of it: undoing never asks for a file again nor
// writes one, and it brings back which battle is in the window, never what its file holds.
class History {
public:
    static constexpr std::size_t kStepBound = 20000;
    static constexpr std::size_t kByteBound = std::size_t{32} << 20;

    explicit History(const Battle& battle, std::size_t stepBound = kStepBound,
                     std::size_t byteBound = kByteBound);

    // Notes what changed since the base outside any step (a selection, the WS box): the next step
    // begins from it.
    void Note(const Battle& battle);
    // How a change joins the last step. SameBox: a keystroke of the box the last step was typed in
    // (the same mergeKey), with nothing else in between, joins it under the latest name.
    // IntoLast: whatever the change, it joins the step recorded last with that mergeKey, under that
    // step's name (what a dialog's end changes joins the dialog's last change).
    enum class Join { SameBox, IntoLast };
    // Makes what changed since the base the step `what` about `about`, dropping the steps after the
    // point, or joins it to the last step. A step that changed nothing is not kept. Returns whether
    // the change was kept. Of a long `about` the step keeps the start, kStepAboutCharacters
    // characters at most: a name of a megabyte would otherwise be kept again with every step.
    static constexpr std::size_t kStepAboutCharacters = 1000;
    bool Record(const Battle& battle, std::string what, std::string about, int phase,
                std::string_view mergeKey = {}, Join join = Join::SameBox);

    bool CanUndo() const { return point_ > 0; }
    bool CanRedo() const { return point_ < steps_.size(); }
    void Undo(Battle& battle);
    void Redo(Battle& battle);
    // Brings the battle to just after step `point` - 1, as that step left it; 0 is the start,
    // where the first step began. Going back stops where each step began, so what was noted
    // before a step comes back with it.
    void GoTo(Battle& battle, std::size_t point);

    std::size_t size() const { return steps_.size(); }
    std::size_t Point() const { return point_; }
    // What step `index` did and about whom, its phase; the one an undo or a redo would take.
    StepHeader Describe(std::size_t index) const { return ReadStepHeader(steps_.at(index)); }
    // The step as it is kept, for whoever writes it elsewhere.
    const StepBytes& Bytes(std::size_t index) const { return steps_.at(index); }
    // What the steps take, counted as the bound counts them: their bytes and what holds them.
    std::size_t ByteSize() const { return bytes_; }
    static std::size_t Cost(const StepBytes& step);

    // Tells observer of every change from now on.
    void Observe(std::function<void(const HistoryChange&)> observer) { observer_ = std::move(observer); }

    // For a journal that keeps the history on the disk and brings it back after a crash.
    // The history as the journal kept it: its steps, oldest first, the point among them, whether
    // the battle stands where the step after the point began, and the battle as it stands there.
    History(const Battle& battle, std::deque<StepBytes> steps, std::size_t point, bool preludeShown,
            std::size_t stepBound = kStepBound, std::size_t byteBound = kByteBound);
    // What was noted since the last step (where the next one begins), and whether the prelude of
    // the step after the point is shown: with the steps, all a journal must keep.
    const std::vector<FieldChange>& Noted() const { return pending_; }
    bool PreludeShown() const { return preludeShown_; }
    // Does again, on the battle as it then stood, what the observer was told: step bytes recorded
    // at the point; the last step as a keystroke joined to it left it; the last step gone as a
    // keystroke took its box back; and what was noted since the last step.
    void ReplayRecorded(Battle& battle, StepBytes step);
    void ReplayJoined(Battle& battle, StepBytes step);
    void ReplayEmptied(Battle& battle);
    void ReplayNoted(Battle& battle, std::vector<FieldChange> noted);

private:
    void Tell(HistoryChange::Kind kind, std::size_t first, std::size_t count = 1) const;
    void Push(StepBytes step);
    // Lets the oldest steps go while the history is beyond a bound.
    void Trim();
    void DropAfterPoint();
    // Joins step into the last one, as Record found it may; false when the two cannot be one.
    bool JoinLast(StepContent& step, Join join);
    void StepBack(Battle& battle);
    void StepForward(Battle& battle);
    // Takes what changed since the base into step's fields, log and bonuses, bringing the base up to
    // date.
    void Compare(const Battle& battle, StepContent& step);

    std::deque<StepBytes> steps_;
    std::size_t point_ = 0;
    std::size_t stepBound_;
    std::size_t byteBound_;
    std::size_t bytes_ = 0;
    Battle base_;
    std::uint64_t baseReplacements_ = 0;
    // While keystrokes of one box may still join the last step: that step as it was made.
    std::optional<StepContent> open_;
    // Noted since the last step, for the next one.
    std::vector<FieldChange> pending_;
    // Whether the battle stands where the step after the point began, and not where the step
    // before it ended: after an undo.
    bool preludeShown_ = false;
    std::function<void(const HistoryChange&)> observer_;
};

// "Take (Grûk)": what a step did, and about whom.
std::string StepName(const StepHeader& step);

}  // namespace vesk
