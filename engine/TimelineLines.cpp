#include "engine/TimelineLines.h"

#include "engine/Battle.h"
#include "engine/Numbers.h"
#include "engine/Text.h"
#include "engine/Timeline.h"
#include "engine/UpkeepPreview.h"

namespace vesk {

namespace {

std::string Marks(const TimelineEntry& entry, const Combatant& c) {
    std::string marks;
    if (entry.interrupts) marks = JoinList(marks, "interrupts");
    if (entry.stunned) marks = JoinList(marks, "stunned");
    if (entry.mustParry) marks = JoinList(marks, "must parry");
    if (entry.lostInitiative) marks = JoinList(marks, "lost initiative");
    if (entry.savedActions) marks = JoinList(marks, c.Saves == 1 ? "1 saved action" : Decimal(c.Saves) + " saved actions");
    return marks;
}

std::string PhaseText(const TimelineEntry& entry) {
    if (entry.lastPhase == entry.phase) return Decimal(entry.phase);
    return Decimal(entry.phase) + "\u2013" + Decimal(entry.lastPhase);
}

std::string PreviewText(const Battle& battle, const std::vector<UpkeepForecast>& preview) {
    if (preview.empty()) return "Nobody bleeds or heals.";
    std::string text;
    for (const UpkeepForecast& forecast : preview) {
        if (!text.empty()) text += '\n';
        text += DescribeForecast(battle, forecast);
    }
    return text;
}

}  // namespace

std::vector<TimelineLine> TimelineLines(const Battle& battle, const Timeline& timeline,
                                        const std::vector<UpkeepForecast>& preview, bool previewOpen) {
    std::vector<TimelineLine> lines;
    if (timeline.nowIndex < 0 && (timeline.now == TimelineNow::Upkeep || timeline.now == TimelineNow::Initiation)) {
        TimelineLine now;
        now.kind = TimelineLineKind::Now;
        now.phase = Decimal(battle.State.Phase);
        now.what = timeline.now == TimelineNow::Upkeep ? "Upkeep Phase" : "Combat Initiation Action";
        now.current = true;
        lines.push_back(now);
    }
    bool previewed = false;
    for (std::size_t i = 0; i < timeline.coming.size(); ++i) {
        const TimelineEntry& entry = timeline.coming[i];
        TimelineLine line;
        line.phase = PhaseText(entry);
        line.current = static_cast<int>(i) == timeline.nowIndex;
        switch (entry.kind) {
            case TimelineKind::Combatant: {
                const Combatant& c = battle.combatant(entry.row);
                line.what = c.Name;
                line.marks = Marks(entry, c);
                line.combatant = entry.row;
                break;
            }
            case TimelineKind::Event:
                line.what = battle.event(entry.row).Description;
                line.marks = "event";
                break;
            case TimelineKind::Upkeep:
                line.what = entry.lastPhase == entry.phase ? "Upkeep" : "Upkeeps";
                if (!entry.runs) line.marks = "already run";
                break;
        }
        line.tooltip = line.marks.empty() ? line.what : line.what + " (" + line.marks + ")";
        // Only the first upkeep that does its work is foreseen: what comes after depends on it.
        const bool foreseen = entry.kind == TimelineKind::Upkeep && entry.runs && !previewed;
        if (foreseen) {
            previewed = true;
            line.upkeep = true;
            line.tooltip = PreviewText(battle, preview);
        }
        lines.push_back(line);
        if (foreseen && previewOpen) {
            for (const UpkeepForecast& forecast : preview) {
                TimelineLine detail;
                detail.kind = TimelineLineKind::Forecast;
                detail.what = DescribeForecast(battle, forecast);
                detail.tooltip = detail.what;
                detail.combatant = forecast.row;
                lines.push_back(detail);
            }
        }
    }
    if (!timeline.out.empty()) {
        TimelineLine heading;
        heading.kind = TimelineLineKind::OutHeading;
        heading.what = "Out";
        lines.push_back(heading);
        for (int row : timeline.out) {
            TimelineLine out;
            out.kind = TimelineLineKind::Out;
            out.what = battle.combatant(row).Name;
            out.tooltip = out.what;
            out.combatant = row;
            lines.push_back(out);
        }
    }
    return lines;
}

}  // namespace vesk
