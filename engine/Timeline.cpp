#include "engine/Timeline.h"

#include "engine/Battle.h"
#include "engine/Numbers.h"

#include <algorithm>

namespace vesk {

namespace {

constexpr int kNoneYet = 99999;
constexpr int kLostInitiativeDelay = 10;
constexpr int kRound = 50;

// The next multiple of 50 after phase, where the clock stops for the upkeep.
int NextUpkeep(int phase) {
    return kRound * static_cast<int>(FloorDiv(phase, kRound)) + kRound;
}

int Key(const Combatant& c) {
    return c.NextAction + (c.LostInits > 0 ? kLostInitiativeDelay : 0);
}

TimelineEntry CombatantEntry(const Combatant& c, int row, int phase) {
    TimelineEntry entry;
    entry.kind = TimelineKind::Combatant;
    entry.phase = phase;
    entry.row = row;
    entry.lastPhase = phase;
    entry.savedActions = c.Saves > 0;
    entry.lostInitiative = c.LostInits > 0;
    entry.stunned = c.Stuns > 0 || c.StunNoParries > 0;
    entry.mustParry = !c.MustParry.empty();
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
    if (state.Acting_Combatant != 0 || state.ActionText.empty()) return TimelineNow::Nobody;
    return state.Phase > 0 && state.Phase % kRound == 0 ? TimelineNow::Upkeep : TimelineNow::Initiation;
}

}  // namespace

Timeline ComputeTimeline(const Battle& battle) {
    Timeline timeline;
    timeline.now = NowOf(battle);
    if (timeline.now == TimelineNow::NoBattle) return timeline;
    const BattleState& state = battle.State;

    // The clock's choice among combatants is the lowest key, the lower row among equals; among
    // events the earliest phase, the higher row among equals. Once passed over an entry never
    // comes back, so both orders can be sorted once.
    std::vector<int> combatants;
    for (int row = 1; row <= battle.CombatantCount; ++row) {
        if (battle.combatant(row).CurHp > 0)
            combatants.push_back(row);
        else
            timeline.out.push_back(row);
    }
    std::stable_sort(combatants.begin(), combatants.end(),
                     [&](int a, int b) { return Key(battle.combatant(a)) < Key(battle.combatant(b)); });
    std::vector<int> events;
    for (int row = battle.EventCount; row >= 1; --row) events.push_back(row);
    std::stable_sort(events.begin(), events.end(),
                     [&](int a, int b) { return battle.event(a).Phase < battle.event(b).Phase; });

    // The interrupter has the first pass to itself, then takes its ordinary place.
    int interrupter = state.Interrupter;
    if (!IsCombatantRow(battle, interrupter) || battle.combatant(interrupter).CurHp <= 0) interrupter = 0;
    bool interrupted = false;

    int phase = state.Phase;
    int lastUpkeep = state.Last_Bleeding_Phase;
    std::size_t nextCombatant = 0;
    std::size_t nextEvent = 0;
    for (bool first = true; nextCombatant < combatants.size() || nextEvent < events.size(); first = false) {
        while (nextCombatant < combatants.size() && interrupted && combatants[nextCombatant] == interrupter)
            ++nextCombatant;
        int who = 0;
        int best = kNoneYet;
        if (first && interrupter != 0) {
            who = interrupter;
            best = battle.combatant(who).NextAction;
        } else if (nextCombatant < combatants.size()) {
            who = combatants[nextCombatant];
            best = Key(battle.combatant(who));
        }
        const int boundary = NextUpkeep(phase);
        if (best > boundary) {
            best = boundary;
            who = 0;
        }
        int event = 0;
        if (nextEvent < events.size() && battle.event(events[nextEvent]).Phase <= best) {
            event = events[nextEvent];
            best = battle.event(event).Phase;
            who = 0;
        }
        phase = best < 0 ? 0 : best;

        const bool upkeepRuns = phase > lastUpkeep && phase % kRound == 0;
        if (upkeepRuns) lastUpkeep = phase;
        if (upkeepRuns || (who == 0 && event == 0)) AddUpkeep(timeline.coming, phase, upkeepRuns);
        if (event != 0) {
            TimelineEntry entry;
            entry.kind = TimelineKind::Event;
            entry.phase = phase;
            entry.lastPhase = phase;
            entry.row = event;
            timeline.coming.push_back(entry);
            ++nextEvent;
        } else if (who != 0) {
            timeline.coming.push_back(CombatantEntry(battle.combatant(who), who, phase));
            if (first && who == interrupter)
                interrupted = true;
            else
                ++nextCombatant;
        }
    }
    // Beyond everyone's next action the clock comes to one more upkeep at least.
    if (timeline.coming.empty() || timeline.coming.back().kind != TimelineKind::Upkeep) {
        const int boundary = NextUpkeep(phase);
        AddUpkeep(timeline.coming, boundary, boundary > lastUpkeep);
    }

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
