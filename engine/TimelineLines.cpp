/*
 * Turns a computed timeline into the text lines of a panel. FillTimelineLines takes lines one at a
 * time from a LineWriter, which overwrites those of the previous fill and cuts off the surplus
 * when it is destroyed. For an entry, the phase, name and marks are written first, because the
 * tooltip is built from them. The exception is the first upkeep that will run: its tooltip is the
 * forecast of who bleeds and heals, and its detail lines follow it when the preview is open.
 */
#include "engine/TimelineLines.h"

#include "engine/Battle.h"
#include "engine/Timeline.h"
#include "engine/UpkeepPreview.h"

#include "engine/Numbers.h"
#include "engine/TextCut.h"

#include <string_view>

namespace vesk {

namespace {

// Used both for the upkeep's tooltip and for the opened preview, so that the two read alike.
const char* const kNobodyBleeds = "Nobody bleeds or heals.";

// The separator depends on marks being empty before the first mark, so marks must be cleared for
// each line.
void AppendMark(std::string& marks, std::string_view mark) {
    if (!marks.empty()) marks += ", ";
    marks += mark;
}

// "falls unconscious at 50", "may come to at 100", "comes to by 150" (where it only may before).
void AppendConsciousness(std::string& marks, const ConsciousnessChange& change) {
    if (change.change == Consciousness::Unchanged) return;
    AppendMark(marks, ConsciousnessWords(change.change));
    // With from 100 and by 150 the text ends in " by 150" and the earlier phase is dropped; with
    // by equal to from, or by 0 because it only may happen, it ends in " at " and from.
    const bool later = change.by != 0 && change.by != change.from;
    marks += later ? " by " : " at ";
    AppendDecimal(marks, later ? change.by : change.from);
}

// c must be the combatant of entry.row, since the entry only flags saved actions and their number
// comes from c. Stunned with two saved gives "stunned, 2 saved actions".
void SetMarks(std::string& marks, const TimelineEntry& entry, const Combatant& c) {
    marks.clear();
    AppendConsciousness(marks, entry.consciousness);
    if (entry.stunned) AppendMark(marks, "stunned");
    if (entry.mustParry) AppendMark(marks, "must parry");
    if (entry.lostInitiative) AppendMark(marks, "lost initiative");
    if (entry.savedActions) {
        // An empty mark writes just the separator, if one is due, so that the number can be
        // appended straight into marks.
        AppendMark(marks, "");
        AppendDecimal(marks, c.Saves);
        marks += c.Saves == 1 ? " saved action" : " saved actions";
    }
}

void SetPreviewText(std::string& text, const Battle& battle, const std::vector<UpkeepForecast>& preview) {
    // PreviewUpkeep leaves out combatants who neither bleed nor heal, so an empty preview is an
    // ordinary case.
    if (preview.empty()) {
        text = kNobodyBleeds;
        return;
    }
    text.clear();
    for (const UpkeepForecast& forecast : preview) {
        if (!text.empty()) text += '\n';
        AppendForecast(text, battle, forecast);
    }
}

// The whole line, for a column too narrow for it: "Orc (lost initiative, 2 saved actions)".
void SetTooltip(TimelineLine& line) {
    // Copies what and marks as they stand, so both must be complete before the call.
    line.tooltip = line.what;
    if (line.marks.empty()) return;
    line.tooltip += " (";
    line.tooltip += line.marks;
    line.tooltip += ')';
}

// Hands out the lines one after the other, reusing the strings of the lines filled last time.
class LineWriter {
public:
    explicit LineWriter(std::vector<TimelineLine>& lines) : lines_(lines) {}
    // Drops what is left of a longer earlier fill: after 7 lines written over 10, the last 3 go.
    // Until then the vector may still hold old lines at its end.
    ~LineWriter() { lines_.resize(used_); }
    LineWriter(const LineWriter&) = delete;
    LineWriter& operator=(const LineWriter&) = delete;

    // The reference holds only until the next call, which may grow the vector and move its lines.
    // Every field is reset because the line may carry values from the last fill; a field added to
    // TimelineLine must be reset here too.
    TimelineLine& Next(TimelineLineKind kind) {
        if (used_ == lines_.size()) lines_.emplace_back();
        TimelineLine& line = lines_[used_++];
        line.kind = kind;
        line.phase.clear();
        line.what.clear();
        line.marks.clear();
        line.tooltip.clear();
        line.current = false;
        line.upkeep = false;
        line.hidden = false;
        line.combatant = 0;
        return line;
    }

private:
    std::vector<TimelineLine>& lines_;
    std::size_t used_ = 0;
};

}  // namespace

std::vector<TimelineLine> TimelineLines(const Battle& battle, const Timeline& timeline,
                                        const std::vector<UpkeepForecast>& preview, bool previewOpen) {
    std::vector<TimelineLine> lines;
    FillTimelineLines(lines, battle, timeline, preview, previewOpen);
    return lines;
}

void FillTimelineLines(std::vector<TimelineLine>& lines, const Battle& battle, const Timeline& timeline,
                       const std::vector<UpkeepForecast>& preview, bool previewOpen) {
    LineWriter writer(lines);
    // Written only when the current action has no entry of its own to be marked. An actor missing
    // from the entries, or nobody acting, gets no line here.
    if (timeline.nowIndex < 0 &&
        (timeline.now == TimelineNow::Upkeep || timeline.now == TimelineNow::Initiation)) {
        TimelineLine& now = writer.Next(TimelineLineKind::Now);
        AppendDecimal(now.phase, battle.State.Phase);
        now.what = timeline.now == TimelineNow::Upkeep ? "Upkeep Phase" : "Combat Initiation Action";
        now.current = true;
    }
    bool previewed = false;
    for (std::size_t i = 0; i < timeline.coming.size(); ++i) {
        const TimelineEntry& entry = timeline.coming[i];
        TimelineLine& line = writer.Next(TimelineLineKind::Entry);
        AppendPhaseSpan(line.phase, entry);
        // Compared as int because nowIndex may be -1, which then matches no entry.
        line.current = static_cast<int>(i) == timeline.nowIndex;
        switch (entry.kind) {
            case TimelineKind::Combatant: {
                const Combatant& c = battle.combatant(entry.row);
                AssignShownStart(line.what, c.Name);
                SetMarks(line.marks, entry, c);
                line.hidden = c.HiddenFromPlayers;
                line.combatant = entry.row;
                break;
            }
            case TimelineKind::Event:
                AssignShownStart(line.what, battle.event(entry.row).Description);
                line.marks = "event";
                break;
            case TimelineKind::Upkeep:
                line.what = UpkeepName(entry);
                // Such an upkeep is not foreseen below, so the preview goes to a later one that
                // still runs.
                if (!entry.runs) line.marks = "already run";
                break;
        }
        // Only the first upkeep that does its work is foreseen: what comes after depends on it.
        const bool foreseen = entry.kind == TimelineKind::Upkeep && entry.runs && !previewed;
        // Settled before any detail line is added: taking one may move the vector, after which
        // line must not be touched. The upkeep's own fields are therefore filled here first.
        if (foreseen) {
            previewed = true;
            line.upkeep = true;
            SetPreviewText(line.tooltip, battle, preview);
        } else {
            SetTooltip(line);
        }
        if (foreseen && previewOpen) {
            for (const UpkeepForecast& forecast : preview) {
                TimelineLine& detail = writer.Next(TimelineLineKind::Forecast);
                AppendForecast(detail.what, battle, forecast);
                detail.tooltip = detail.what;
                detail.combatant = forecast.row;
            }
            // Opened on an upkeep that touches nobody, the preview says so rather than nothing.
            if (preview.empty()) {
                TimelineLine& detail = writer.Next(TimelineLineKind::Forecast);
                detail.what = kNobodyBleeds;
                detail.tooltip = detail.what;
            }
        }
    }
    // No heading is written when nobody is out.
    if (!timeline.out.empty()) {
        writer.Next(TimelineLineKind::OutHeading).what = "Out";
        for (const TimelineOut& passed : timeline.out) {
            TimelineLine& out = writer.Next(TimelineLineKind::Out);
            AssignShownStart(out.what, battle.combatant(passed.row).Name);
            out.hidden = battle.combatant(passed.row).HiddenFromPlayers;
            // Leaves marks empty when the state is not going to change, and the tooltip is then
            // the bare name.
            AppendConsciousness(out.marks, passed.change);
            SetTooltip(out);
            out.combatant = passed.row;
        }
    }
}

}  // namespace vesk
