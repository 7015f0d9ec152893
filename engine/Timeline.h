#pragma once

#include <string>
#include <vector>

namespace vesk {

struct Battle;

enum class TimelineKind { Combatant, Event, Upkeep };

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

    bool operator==(const TimelineEntry&) const = default;
};

// What acts now: the battle bar's current action. Nobody when the clock has chosen nothing since
// the one it chose was deleted.
enum class TimelineNow { NoBattle, Initiation, Upkeep, Combatant, Event, Nobody };

struct Timeline {
    // In the clock's own order, ties included, ending with the upkeep after the last combatant or
    // event. Empty while no battle runs.
    std::vector<TimelineEntry> coming;
    // Rows of the combatants who are out; the clock passes over them.
    std::vector<int> out;
    TimelineNow now = TimelineNow::NoBattle;
    // Index in `coming` of the entry that acts now; -1 when the current action is not in it (the
    // upkeep or the initiation action being shown, or an actor the clock would not choose again).
    int nowIndex = -1;
};

// The order in which the clock will bring everything forward if nobody's next action changes:
// the same choice as AdvanceClock, step after step, each entry passed over once it has come up.
Timeline ComputeTimeline(const Battle& battle);

// How both the timeline and the players' window write an entry: its phase, "200–250" for a run of
// upkeeps, appended to out; and an upkeep's name, "Upkeeps" for a run.
void AppendPhaseSpan(std::string& out, const TimelineEntry& entry);
const char* UpkeepName(const TimelineEntry& entry);

}  // namespace vesk
