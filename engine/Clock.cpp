#include "engine/Clock.h"

#include "engine/Battle.h"
#include "engine/Context.h"
#include "engine/Numbers.h"
#include "engine/Schedule.h"
#include "engine/Screen.h"
#include "engine/Status.h"
#include "engine/TextCut.h"
#include "engine/Upkeep.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

namespace vesk {

namespace {

constexpr int kOutCost = -10;
constexpr int kAutosavePeriod = 10;

bool AnyoneConscious(const Battle& battle) {
    for (int row = 1; row <= battle.CombatantCount; ++row)
        if (battle.combatant(row).CurHp > 0) return true;
    return false;
}

void PushOn(Context& context, int row) {
    Combatant& c = context.battle.combatant(row);
    c.StunNoParries = 0;
    c.Stuns = 0;
    c.LostInits = 0;
    c.MustParry.clear();
    c.BonusPenalty.clear();
    ScheduleNextAction(context, row, kOutCost, false);
}

// The conscious combatant who acts next (the interrupter first), pushing on everyone out who
// comes before. An out combatant whose push does not carry it forward (a small Delay) takes no
// further part in this choice, so that the loop always ends. Returns the row and its key.
std::pair<int, int> ChooseCombatant(Context& context) {
    Battle& battle = context.battle;
    BattleState& state = battle.State;
    int interrupter = state.Interrupter;
    state.Interrupter = 0;
    if (!IsCombatantRow(battle, interrupter)) interrupter = 0;
    // With nobody able to act the upkeep boundary or an event comes next, and the out are left alone.
    if (!AnyoneConscious(battle)) return {0, kNoneYet};

    std::array<bool, kMaxRows + 1> stuck{};
    for (;;) {
        int best = kNoneYet;
        int who = 0;
        if (interrupter != 0) {
            who = interrupter;
            best = battle.combatant(who).NextAction;
            interrupter = 0;
        } else {
            for (int row = 1; row <= battle.CombatantCount; ++row) {
                if (stuck[static_cast<std::size_t>(row)]) continue;
                const int key = ActionKey(battle.combatant(row));
                if (key < best) {
                    best = key;
                    who = row;
                }
            }
        }
        if (who == 0 || battle.combatant(who).CurHp > 0) return {who, best};
        const int before = battle.combatant(who).NextAction;
        PushOn(context, who);
        if (battle.combatant(who).NextAction <= before) stuck[static_cast<std::size_t>(who)] = true;
    }
}

void Autosave(Context& context) {
    BattleState& state = context.battle.State;
    if (!context.battle.Prefs.AutoSave || state.Phase < state.Next_AutoSave) return;
    // Once per advance, however far the clock jumped: a long jump catches up over the next advances.
    state.Next_AutoSave += kAutosavePeriod;
    // The file is asked for once per run of the clock; undo brings back the run, and so its file.
    if (AutosaveFile(context.battle) == nullptr) {
        const std::optional<std::string> chosen = context.screen.ChooseAutosaveFile();
        if (chosen && !chosen->empty()) context.battle.Files.SetAutosaveFile(state.RunNumber, *chosen);
    }
    const std::string* file = AutosaveFile(context.battle);
    if (file != nullptr && context.saveBattle) context.saveBattle(context, std::string(*file));
}

// Makes the clock's choice the current action: the due event, else the combatant who (0 for the
// upkeep), with the battle bar's texts.
void ShowCurrentAction(Battle& battle, int who, int event) {
    BattleState& state = battle.State;
    if (event != 0) {
        SetActingEvent(battle, event);
        state.ActionText = battle.event(event).Description;
        state.WsText = "0";
    } else if (who == 0) {
        SetNobodyActing(battle);
        state.ActionText = "Upkeep Phase";
        state.WsText = "0";
    } else {
        SetActingCombatant(battle, who);
        const Combatant& c = battle.combatant(who);
        // The bar shows the start of a long name: the whole would be kept again by every step.
        AssignShownStart(state.ActionText, c.Name);
        // A stunned combatant's action costs nothing by default.
        state.WsText = IsStunned(c) ? "0" : Decimal(c.WS);
        if (battle.Prefs.AutoFetch) SelectRow(battle, who);
    }
}

}  // namespace

void AdvanceClock(Context& context) {
    Battle& battle = context.battle;
    BattleState& state = battle.State;
    if (state.Phase == -1) {
        state.ActionText.clear();
        state.WsText = "0";
        return;
    }

    auto [who, best] = ChooseCombatant(context);

    const int boundary = NextUpkeepPhase(state.Phase);
    if (best > boundary) {
        best = boundary;
        who = 0;
    }

    // The earliest due event, the last row among equals; one overdue is taken as well.
    int earliest = best;
    int event = 0;
    for (int row = 1; row <= battle.EventCount; ++row) {
        if (battle.event(row).Phase <= earliest) {
            earliest = battle.event(row).Phase;
            event = row;
        }
    }
    if (best > earliest) {
        best = earliest;
        who = 0;
    }

    // A running battle never shows a phase below 0: -1 would read as no battle at all.
    state.Phase = best < 0 ? 0 : best;

    // The new action comes first, so that the battle bar is up to date behind the autosave's
    // dialog and messages.
    ShowCurrentAction(battle, who, event);
    Autosave(context);

    if (UpkeepRunsAt(state.Phase, state.Last_Bleeding_Phase)) RunUpkeep(context);
}

}  // namespace vesk
