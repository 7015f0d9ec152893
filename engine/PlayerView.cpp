#include "engine/PlayerView.h"

#include "engine/Battle.h"

namespace vesk {

namespace {

PlayerLine CombatantLine(const Combatant& c, int phase) {
    PlayerLine line;
    line.text = c.Name;
    line.phase = phase;
    line.combatant = true;
    line.condition = ConditionOf(c);
    line.stunned = c.Stuns > 0 || c.StunNoParries > 0;
    line.mustParry = !c.MustParry.empty();
    return line;
}

int RoundOf(int phase) {
    return phase / 50 + 1;
}

}  // namespace

Condition ConditionOf(const Combatant& c) {
    // Compared in whole numbers without dividing, so that small maximums band exactly.
    const long long hp = c.CurHp;
    const long long full = c.OptHp;
    if (hp <= 0) return Condition::Out;
    if (hp >= full) return Condition::Unhurt;
    if (2 * hp > full) return Condition::Hurt;
    if (4 * hp > full) return Condition::BadlyHurt;
    return Condition::NearDeath;
}

const char* ConditionWord(Condition condition) {
    switch (condition) {
        case Condition::Unhurt:
            return "Unhurt";
        case Condition::Hurt:
            return "Hurt";
        case Condition::BadlyHurt:
            return "Badly hurt";
        case Condition::NearDeath:
            return "Near death";
        case Condition::Out:
            break;
    }
    return "Out";
}

PlayerView ComputePlayerView(const Battle& battle, const Timeline& timeline, bool showEvents,
                             std::size_t maxNext) {
    PlayerView view;
    for (int row = 1; row <= battle.CombatantCount; ++row) {
        const Combatant& c = battle.combatant(row);
        if (!c.HiddenFromPlayers) view.combatants.push_back(CombatantLine(c, 0));
    }
    view.running = battle.running();
    if (!view.running) return view;
    view.phase = battle.State.Phase;
    view.round = RoundOf(view.phase);

    const int acting = ActingCombatantRow(battle);
    const int event = ActingEventRow(battle);
    switch (timeline.now) {
        case TimelineNow::Combatant:
            if (acting != 0 && !battle.combatant(acting).HiddenFromPlayers) {
                view.now = battle.combatant(acting).Name;
                view.nowIsCombatant = true;
            } else {
                view.now = kHiddenFromPlayers;
            }
            break;
        case TimelineNow::Event:
            view.now = showEvents && event != 0 ? battle.event(event).Description : kHiddenFromPlayers;
            break;
        case TimelineNow::Upkeep:
            view.now = "Upkeep";
            break;
        case TimelineNow::Initiation:
            view.now = "The battle begins";
            break;
        case TimelineNow::NoBattle:
            break;
    }

    for (std::size_t i = 0; i < timeline.coming.size() && view.next.size() < maxNext; ++i) {
        if (static_cast<int>(i) == timeline.nowIndex) continue;
        const TimelineEntry& entry = timeline.coming[i];
        switch (entry.kind) {
            case TimelineKind::Combatant: {
                const Combatant& c = battle.combatant(entry.row);
                if (!c.HiddenFromPlayers) view.next.push_back(CombatantLine(c, entry.phase));
                break;
            }
            case TimelineKind::Event:
                if (showEvents)
                    view.next.push_back(PlayerLine{battle.event(entry.row).Description, entry.phase});
                break;
            case TimelineKind::Upkeep:
                view.next.push_back(PlayerLine{"Upkeep", entry.phase});
                break;
        }
    }
    return view;
}

}  // namespace vesk
