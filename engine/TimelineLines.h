#pragma once

#include <string>
#include <vector>

namespace vesk {

struct Battle;
struct Timeline;
struct UpkeepForecast;

enum class TimelineLineKind {
    Now,         // the upkeep or the initiation action being shown, which the clock has passed
    Entry,       // a combatant, an event or an upkeep to come
    Forecast,    // one combatant's line of the next upkeep's preview, shown when it is opened
    OutHeading,  // above the combatants who are out
    Out,
};

// One line of the timeline panel, as text.
struct TimelineLine {
    TimelineLineKind kind = TimelineLineKind::Entry;
    std::string phase;
    std::string what;
    std::string marks;
    std::string tooltip;
    bool current = false;  // what acts now
    bool upkeep = false;   // the upkeep whose preview opens
    bool hidden = false;   // a combatant hidden from the players
    int combatant = 0;     // the combatant's row, for selecting it; 0 for anything else

    bool operator==(const TimelineLine&) const = default;
};

// The panel's lines: the current action when the clock has passed it, the coming entries, the
// preview of the next upkeep beneath it when open, then the combatants who are out.
std::vector<TimelineLine> TimelineLines(const Battle& battle, const Timeline& timeline,
                                        const std::vector<UpkeepForecast>& preview, bool previewOpen);
// The same, written over lines: the strings of the lines there are reused, so that the panel, which
// fills them after every command, rarely allocates.
void FillTimelineLines(std::vector<TimelineLine>& lines, const Battle& battle, const Timeline& timeline,
                       const std::vector<UpkeepForecast>& preview, bool previewOpen);

}  // namespace vesk
