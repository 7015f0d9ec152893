/*
 * Turns a battle into what the players may read: a heading, who acts now, what comes next and the
 * combatants in table order. ComputePlayerView takes the battle together with a Timeline, which
 * must have been computed from that same battle, since its rows are looked up there. The
 * HiddenFromPlayers marks and the choices in Prefs are applied while the view is built, so whoever
 * shows it need not filter again.
 */
#include "engine/PlayerView.h"

#include "engine/Battle.h"
#include "engine/Clock.h"
#include "engine/Numbers.h"
#include "engine/Status.h"
#include "engine/TextCut.h"

#include <utility>

namespace vesk {

namespace {

PlayerLine CombatantLine(const Combatant& c) {
    PlayerLine line;
    AssignShownStart(line.text, c.Name);
    line.combatant = true;
    line.condition = ConditionOf(c);
    line.stunned = IsStunned(c);
    line.mustParry = !c.MustParry.empty();
    return line;
}

// The upkeep at the end of a round belongs to the round it ends.
int RoundOf(int phase, TimelineNow now) {
    // With 50 phases to a round, someone acting at phase 50 is in round 50 / 50 + 1 = 2, while the
    // upkeep at 50 gives 49 / 50 + 1 = 1.
    return (now == TimelineNow::Upkeep ? phase - 1 : phase) / kPhasesPerRound + 1;
}

std::string Heading(int round, int phase, bool phases) {
    std::string heading = "Round ";
    AppendDecimal(heading, round);
    if (!phases) return heading;
    heading += " \u00B7 Phase ";
    AppendDecimal(heading, phase);
    return heading;
}

// ComputeTimeline sets Combatant or Event only when the acting row is not 0, so the lookups here
// find a real row.
std::string Now(const Battle& battle, TimelineNow now) {
    switch (now) {
        case TimelineNow::Combatant: {
            const Combatant& c = battle.combatant(ActingCombatantRow(battle));
            return c.HiddenFromPlayers ? kSomeoneActs : ShownStart(c.Name);
        }
        case TimelineNow::Event:
            return battle.Prefs.ShowEventsToPlayers
                       ? ShownStart(battle.event(ActingEventRow(battle)).Description)
                       : kSomethingHappens;
        case TimelineNow::Upkeep:
            return "Upkeep";
        case TimelineNow::Initiation:
            return "The battle begins";
        case TimelineNow::NoBattle:
        case TimelineNow::Nobody:
            break;
    }
    // Nobody leaves the text empty, as when the actor has been deleted and the clock has yet to
    // choose again.
    return {};
}

}  // namespace

Condition ConditionOf(const Combatant& c) {
    // Compared in whole numbers without dividing, so that small maximums band exactly.
    const long long hp = c.CurHp;
    const long long full = c.OptHp;
    // Tested before the full mark, so 0 of 0 hit points is Out and not Unhurt.
    if (hp <= 0) return Condition::Out;
    if (hp >= full) return Condition::Unhurt;
    // With a full of 5, 3 is Hurt (6 > 5), 2 is BadlyHurt (4 is not above 5, but 8 is) and 1 is
    // NearDeath (4 is not above 5).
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

PlayerView ComputePlayerView(const Battle& battle, const Timeline& timeline, std::size_t maxNext) {
    PlayerView view;
    for (int row = 1; row <= battle.CombatantCount; ++row) {
        const Combatant& c = battle.combatant(row);
        if (!c.HiddenFromPlayers) view.combatants.push_back(CombatantLine(c));
    }
    view.running = timeline.now != TimelineNow::NoBattle;
    if (!view.running) {
        view.heading = "No battle";
        // The combatants are listed by now, so the players see them without a battle too; round
        // stays 0, and now and next stay empty.
        return view;
    }
    const Preferences& prefs = battle.Prefs;
    view.round = RoundOf(battle.State.Phase, timeline.now);
    view.heading = Heading(view.round, battle.State.Phase, prefs.ShowPhasesToPlayers);
    view.now = Now(battle, timeline.now);
    // Stays false for a hidden actor, although now then holds kSomeoneActs: true means that now is
    // a name the players may see.
    view.nowIsCombatant = timeline.now == TimelineNow::Combatant &&
                          !battle.combatant(ActingCombatantRow(battle)).HiddenFromPlayers;

    // The limit counts the lines kept, not the entries looked at, so a skipped entry gives its
    // place to a later one.
    for (std::size_t i = 0; i < timeline.coming.size() && view.next.size() < maxNext; ++i) {
        if (static_cast<int>(i) == timeline.nowIndex) continue;
        const TimelineEntry& entry = timeline.coming[i];
        PlayerLine line;
        switch (entry.kind) {
            case TimelineKind::Combatant:
                // This continues the for loop, not just the switch, so a hidden combatant leaves
                // no blank line behind.
                if (battle.combatant(entry.row).HiddenFromPlayers) continue;
                line = CombatantLine(battle.combatant(entry.row));
                break;
            case TimelineKind::Event:
                if (!prefs.ShowEventsToPlayers) continue;
                AssignShownStart(line.text, battle.event(entry.row).Description);
                break;
            case TimelineKind::Upkeep:
                line.text = UpkeepName(entry);
                break;
        }
        if (prefs.ShowPhasesToPlayers) AppendPhaseSpan(line.phase, entry);
        view.next.push_back(std::move(line));
    }
    return view;
}

PlayerView ComputePlayerView(const Battle& battle) {
    return ComputePlayerView(battle, ComputeTimeline(battle), kPlayersNextShown);
}

}  // namespace vesk
