#pragma once

#include "engine/UpkeepPreview.h"

#include <string>
#include <vector>

namespace vesk {

struct Battle;

enum class TimelineKind { Combatant, Event, Upkeep };

// What the upkeeps the timeline passes do to a combatant's consciousness: the change (Unchanged
// when there is none), the first upkeep at which it may happen, and the upkeep by which it has
// happened for certain (0 while it only may).
struct ConsciousnessChange {
    Consciousness change = Consciousness::Unchanged;
    int from = 0;
    int by = 0;

    bool operator==(const ConsciousnessChange&) const = default;
};

// One thing the clock will bring forward, at the phase the battle bar will show for it.
struct TimelineEntry {
    TimelineKind kind = TimelineKind::Upkeep;
    int phase = 0;
    // Combatant or event row; 0 for an upkeep.
    int row = 0;
    // Upkeeps: the last of a run of upkeeps with nothing between them (phase when it is one).
    int lastPhase = 0;
    // Upkeeps: whether the wounds take their course there; an upkeep the clock has already run
    // for that multiple of 50 (it moved back) is shown again but does nothing.
    bool runs = false;
    bool savedActions = false;
    bool lostInitiative = false;
    bool stunned = false;
    bool mustParry = false;
    // Combatants: what the upkeeps before its turn may have done to it; it acts here only if it
    // is conscious by then.
    ConsciousnessChange consciousness;

    bool operator==(const TimelineEntry&) const = default;
};

// A combatant the clock passes over: out now, or by the end of the timeline (change says when), or
// coming to at a phase no one can foresee, since the clock has pushed it on while it was out.
struct TimelineOut {
    int row = 0;
    ConsciousnessChange change;
    // It may be conscious and act before the timeline ends, at a phase nobody can tell yet.
    bool placeUnknown = false;

    bool operator==(const TimelineOut&) const = default;
};

// What acts now: the battle bar's current action. Nobody when the clock has chosen nothing since
// the one it chose was deleted.
enum class TimelineNow { NoBattle, Initiation, Upkeep, Combatant, Event, Nobody };

struct Timeline {
    // In the clock's own order, ties included, ending with the upkeep after the last combatant or
    // event. Empty while no battle runs.
    std::vector<TimelineEntry> coming;
    // The combatants the clock passes over, in row order.
    std::vector<TimelineOut> out;
    TimelineNow now = TimelineNow::NoBattle;
    // Index in `coming` of the entry that acts now; -1 when the current action is not in it (the
    // upkeep or the initiation action being shown, or an actor the clock would not choose again).
    int nowIndex = -1;
};

// The order in which the clock will bring everything forward if nobody's next action changes:
// the same choice as AdvanceClock, step after step, each entry passed over once it has come up.
// The upkeeps on the way bleed and heal as they will: one who falls unconscious is passed over
// after it, one who comes to comes where the clock will bring him.
Timeline ComputeTimeline(const Battle& battle);

// How both the timeline and the players' window write an entry: its phase, "200–250" for a run of
// upkeeps, appended to out; and an upkeep's name, "Upkeeps" for a run.
void AppendPhaseSpan(std::string& out, const TimelineEntry& entry);
const char* UpkeepName(const TimelineEntry& entry);

}  // namespace vesk
