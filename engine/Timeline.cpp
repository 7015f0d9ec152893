#include "engine/Timeline.h"

#include "engine/Battle.h"
#include "engine/Clock.h"
#include "engine/Numbers.h"
#include "engine/Status.h"

#include <algorithm>
#include <limits>

namespace vesk {

namespace {

// What the coming upkeeps may make of one combatant, as far as the timeline reaches.
struct Course {
    WoundRange wounds;
    bool consciousAtStart = false;
    ConsciousnessChange change;
    bool acted = false;        // its next action is in the timeline
    bool conditional = false;  // ...where it acts only if conscious by then
    bool riskedOut = false;    // the clock may have pushed it on while it was out
    bool displaced = false;    // ...and it may be conscious since: where it acts is not known

    // Whether its next action still stands where it was, in some course of the battle: not yet
    // taken, or taken in the timeline only if it was conscious.
    bool Pending() const { return !acted || conditional; }

    bool MayBeConscious() const { return wounds.hp.high > 0; }
    bool SurelyConscious() const { return wounds.hp.low > 0; }
    bool MayBeOut() const { return wounds.hp.low <= 0; }
};

// After an upkeep: what the upkeeps so far have done to the combatant's consciousness.
void NoteChange(Course& course, int phase) {
    const bool mayDiffer = course.consciousAtStart ? course.MayBeOut() : course.MayBeConscious();
    const bool surelyDiffers = course.consciousAtStart ? !course.MayBeConscious() : course.SurelyConscious();
    ConsciousnessChange& change = course.change;
    // Back as it was for certain, there is nothing to tell; unless the clock may have pushed it
    // on meanwhile, which is why it is listed apart.
    if (!mayDiffer) {
        if (!course.displaced) change = {};
        return;
    }
    if (change.from == 0) change.from = phase;
    change.by = surelyDiffers ? (change.by != 0 ? change.by : phase) : 0;
    if (course.consciousAtStart)
        change.change = surelyDiffers ? Consciousness::FallsUnconscious : Consciousness::MayFallUnconscious;
    else
        change.change = surelyDiffers ? Consciousness::ComesTo : Consciousness::MayComeTo;
}

TimelineEntry CombatantEntry(const Combatant& c, int row, int phase, const ConsciousnessChange& change) {
    TimelineEntry entry;
    entry.kind = TimelineKind::Combatant;
    entry.phase = phase;
    entry.row = row;
    entry.lastPhase = phase;
    entry.savedActions = c.Saves > 0;
    entry.lostInitiative = c.LostInits > 0;
    entry.stunned = IsStunned(c);
    entry.mustParry = !c.MustParry.empty();
    entry.consciousness = change;
    return entry;
}

// Adds an upkeep, folding it into the upkeep before it when nothing comes between them.
void AddUpkeep(std::vector<TimelineEntry>& coming, int phase, bool runs) {
    if (!coming.empty() && coming.back().kind == TimelineKind::Upkeep && coming.back().runs == runs) {
        coming.back().lastPhase = phase;
        return;
    }
    TimelineEntry entry;
    entry.phase = phase;
    entry.lastPhase = phase;
    entry.runs = runs;
    coming.push_back(entry);
}

// What the battle bar shows as the current action.
TimelineNow NowOf(const Battle& battle) {
    const BattleState& state = battle.State;
    if (!InBattle(battle)) return TimelineNow::NoBattle;
    if (ActingCombatantRow(battle) != 0) return TimelineNow::Combatant;
    if (ActingEventRow(battle) != 0) return TimelineNow::Event;
    // The bar names no action once its actor is deleted, until the clock chooses again.
    if (ClockChoseARow(battle) || state.ActionText.empty()) return TimelineNow::Nobody;
    return IsUpkeepPhase(state.Phase) ? TimelineNow::Upkeep : TimelineNow::Initiation;
}

// The clock's walk over the battle, step by step as AdvanceClock takes it, with the consciousness
// of everyone carried through the upkeeps it passes.
class Walk {
public:
    Walk(const Battle& battle, Timeline& timeline) : battle_(battle), timeline_(timeline) {
        courses_.resize(static_cast<std::size_t>(battle.CombatantCount) + 1);
        for (int row = 1; row <= battle.CombatantCount; ++row) {
            const Combatant& c = battle.combatant(row);
            Course& course = courses_[static_cast<std::size_t>(row)];
            course.wounds = {{c.CurHp, c.CurHp}, {c.Bleed, c.Bleed}};
            course.consciousAtStart = c.CurHp > 0;
            if (c.Bleed > 0 || c.Heal > 0) wounded_.push_back(row);
            if (course.consciousAtStart) {
                ++mayBeConscious_;
                ++surelyConscious_;
            } else {
                out_.push_back(row);
            }
            order_.push_back(row);
        }
        // The clock's choice among combatants is the lowest key, the lower row among equals; among
        // events the earliest phase, the higher row among equals. Once passed over an entry never
        // comes back, so both orders can be sorted once.
        std::stable_sort(order_.begin(), order_.end(),
                         [&](int a, int b) { return ActionKey(Of(a)) < ActionKey(Of(b)); });
        for (int row = battle.EventCount; row >= 1; --row) events_.push_back(row);
        std::stable_sort(events_.begin(), events_.end(),
                         [&](int a, int b) { return battle.event(a).Phase < battle.event(b).Phase; });
    }

    void Run() {
        const BattleState& state = battle_.State;
        // The interrupter has the first pass to itself, then takes its ordinary place.
        int interrupter = state.Interrupter;
        if (!IsCombatantRow(battle_, interrupter)) interrupter = 0;
        phase_ = state.Phase;
        lastUpkeep_ = state.Last_Bleeding_Phase;
        for (bool first = true;; first = false) {
            const int candidate = NextCandidate();
            // Beyond everyone's next action and the last event the clock comes to one more upkeep.
            const bool ended =
                !timeline_.coming.empty() && timeline_.coming.back().kind == TimelineKind::Upkeep;
            if (candidate == 0 && nextEvent_ == events_.size() && ended) break;
            int who = 0;
            int best = kNoneYet;
            if (first && interrupter != 0 && CourseOf(interrupter).SurelyConscious()) {
                who = interrupter;
                best = Of(who).NextAction;
            } else {
                who = candidate;
                if (who != 0) best = ActionKey(Of(who));
                // An interrupter who is out is pushed on first, as anyone out before the choice.
                PushOnTheOut(who, first ? interrupter : 0);
            }
            const int boundary = NextUpkeepPhase(phase_);
            if (best > boundary) {
                best = boundary;
                who = 0;
            }
            int event = 0;
            if (nextEvent_ < events_.size() && battle_.event(events_[nextEvent_]).Phase <= best) {
                event = events_[nextEvent_];
                best = battle_.event(event).Phase;
                who = 0;
            }
            phase_ = best < 0 ? 0 : best;

            // The clock shows who acts before the upkeep of the same phase does its work.
            const bool upkeepRuns = UpkeepRunsAt(phase_, lastUpkeep_);
            if (upkeepRuns || (who == 0 && event == 0)) AddUpkeep(timeline_.coming, phase_, upkeepRuns);
            if (event != 0) {
                TimelineEntry entry;
                entry.kind = TimelineKind::Event;
                entry.phase = phase_;
                entry.lastPhase = phase_;
                entry.row = event;
                timeline_.coming.push_back(entry);
                ++nextEvent_;
            } else if (who != 0) {
                Course& course = CourseOf(who);
                if (!course.SurelyConscious() && surelyConscious_ == 0 && Of(who).Heal > 0) {
                    // Where it is still out nobody conscious pushes it on: it waits at its phase for
                    // an upkeep that heals it, and nobody can tell which.
                    course.displaced = true;
                } else {
                    timeline_.coming.push_back(CombatantEntry(Of(who), who, phase_, course.change));
                    course.acted = true;
                    course.conditional = !course.SurelyConscious();
                }
            }
            if (upkeepRuns) Upkeep();
        }
        ListTheOut();
    }

private:
    const Combatant& Of(int row) const { return battle_.combatant(row); }
    Course& CourseOf(int row) { return courses_[static_cast<std::size_t>(row)]; }

    bool Candidate(const Course& course) const {
        return !course.acted && !course.displaced && course.MayBeConscious();
    }

    // The pending combatant with the lowest key who may be conscious; 0 when there is none.
    int NextCandidate() {
        // Those who acted, or whose place nobody knows, never come back.
        while (front_ < order_.size() &&
               (CourseOf(order_[front_]).acted || CourseOf(order_[front_]).displaced))
            ++front_;
        for (std::size_t i = front_; i < order_.size(); ++i) {
            const int row = order_[i];
            Course& course = CourseOf(row);
            if (!Candidate(course)) continue;
            // One who only may be conscious, with nobody surely conscious to push it on where it is
            // not, waits at its phase for an upkeep that heals it, and nobody can tell which.
            if (!course.SurelyConscious() && surelyConscious_ == 0 && Of(row).Heal > 0) {
                course.displaced = true;
                continue;
            }
            return row;
        }
        return 0;
    }

    // Whether the clock takes row a before row b: the lower key, the lower row among equals.
    bool Before(int a, int b) const {
        if (b == 0) return true;
        return ActionKey(Of(a)) < ActionKey(Of(b)) || (ActionKey(Of(a)) == ActionKey(Of(b)) && a < b);
    }

    // The clock pushes on every combatant who is out and comes before the one it chooses, at a
    // phase no one can foresee (its roll decides); with nobody conscious it pushes nobody.
    void PushOnTheOut(int chosen, int interrupter) {
        if (mayBeConscious_ == 0) return;
        if (interrupter != 0) Risk(interrupter);
        // Where the one chosen may be out, the clock goes on to the next who surely is not.
        int surely = chosen;
        if (surely != 0 && !CourseOf(surely).SurelyConscious()) {
            surely = 0;
            for (std::size_t i = front_; i < order_.size() && surely == 0; ++i) {
                const Course& course = CourseOf(order_[i]);
                if (Candidate(course) && course.SurelyConscious()) surely = order_[i];
            }
        }
        std::erase_if(out_, [&](int row) {
            const Course& course = CourseOf(row);
            if (!course.Pending() || !course.MayBeOut()) return true;
            if (!Before(row, surely)) return false;
            CourseOf(row).riskedOut = true;
            return true;
        });
    }

    void Risk(int row) {
        CourseOf(row).riskedOut = true;
        std::erase(out_, row);
    }

    void Upkeep() {
        lastUpkeep_ = phase_;
        // One whose wounds no upkeep changes any more (healed to full, say) is left alone after.
        std::erase_if(wounded_, [&](int row) { return !UpkeepOf(row); });
    }

    // Returns whether later upkeeps may still change the combatant's consciousness.
    bool UpkeepOf(int row) {
        Course& course = CourseOf(row);
        const bool before = course.MayBeConscious();
        const bool surely = course.SurelyConscious();
        const bool wasOut = course.MayBeOut();
        const WoundRange wounds = UpkeepRange(Of(row), course.wounds);
        const bool settled =
            wounds == course.wounds && (course.SurelyConscious() || !course.MayBeConscious());
        course.wounds = wounds;
        mayBeConscious_ += static_cast<int>(course.MayBeConscious()) - static_cast<int>(before);
        surelyConscious_ += static_cast<int>(course.SurelyConscious()) - static_cast<int>(surely);
        if (course.riskedOut && course.MayBeConscious()) course.displaced = true;
        // Newly out, it is pushed on when the clock passes it, if it has yet to act.
        if (!wasOut && course.MayBeOut() && course.Pending() && !course.riskedOut) out_.push_back(row);
        NoteChange(course, phase_);
        return !settled;
    }

    // Out: everyone surely out when the walk ends, and those who may come to where no one can tell.
    void ListTheOut() {
        for (int row = 1; row <= battle_.CombatantCount; ++row) {
            const Course& course = CourseOf(row);
            const bool placeUnknown = course.Pending() && course.displaced;
            if (!course.MayBeConscious() || placeUnknown)
                timeline_.out.push_back({row, course.change, placeUnknown});
        }
    }

    const Battle& battle_;
    Timeline& timeline_;
    std::vector<Course> courses_;
    std::vector<int> wounded_;  // who bleeds or heals: the upkeeps change nobody else
    std::vector<int> out_;      // who may be out, has yet to act and may yet be pushed on
    int mayBeConscious_ = 0;    // whoever may be conscious, acted or not
    int surelyConscious_ = 0;   // whoever surely is
    std::vector<int> order_;
    std::size_t front_ = 0;
    std::vector<int> events_;
    std::size_t nextEvent_ = 0;
    int phase_ = 0;
    int lastUpkeep_ = 0;
};

}  // namespace

Timeline ComputeTimeline(const Battle& battle) {
    Timeline timeline;
    timeline.now = NowOf(battle);
    if (timeline.now == TimelineNow::NoBattle) return timeline;
    Walk(battle, timeline).Run();

    const int actingCombatant = ActingCombatantRow(battle);
    const int actingEvent = ActingEventRow(battle);
    for (std::size_t i = 0; i < timeline.coming.size(); ++i) {
        const TimelineEntry& entry = timeline.coming[i];
        const bool acting = (entry.kind == TimelineKind::Combatant && entry.row == actingCombatant) ||
                            (entry.kind == TimelineKind::Event && entry.row == actingEvent);
        if (acting) {
            timeline.nowIndex = static_cast<int>(i);
            break;
        }
    }
    return timeline;
}

void AppendPhaseSpan(std::string& out, const TimelineEntry& entry) {
    AppendDecimal(out, entry.phase);
    if (entry.lastPhase == entry.phase) return;
    out += "\u2013";
    AppendDecimal(out, entry.lastPhase);
}

const char* UpkeepName(const TimelineEntry& entry) {
    return entry.lastPhase == entry.phase ? "Upkeep" : "Upkeeps";
}

}  // namespace vesk
