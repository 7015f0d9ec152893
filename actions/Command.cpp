#include "actions/Command.h"

#include "actions/CommandStates.h"
#include "engine/Battle.h"
#include "engine/History.h"
#include "engine/Screen.h"
#include "engine/TextCut.h"
#include "storage/BattleFile.h"

namespace vesk {

void SettleShownState(Battle& battle) {
    BattleState& state = battle.State;
    // The action stays gone until the clock chooses one, even when a combatant is added again.
    if (NoBattle(battle)) state.ActionText.clear();
    // The caption names the file Save writes, whichever battle undo or redo brought back.
    state.Caption = BattleCaption(battle);
    if (const int actor = ActingCombatantRow(battle)) {
        // As the clock names the actor: the start of a long name.
        const std::string name = ShownStart(battle.combatant(actor).Name);
        if (state.ActionText != name) state.ActionText = name;
        // Take charges what the box holds: a cost typed before a stun greyed it must not stay.
        if (!ComputeBattleCommandStates(battle).wsBox && state.WsText != "0") state.WsText = "0";
    }
}

namespace {

void Refresh(Context& context) {
    BattleState& state = context.battle.State;
    state.LoadingFields = true;
    context.screen.Refresh();
    state.LoadingFields = false;
}

}  // namespace

void ShowBattle(Context& context) {
    SettleShownState(context.battle);
    Refresh(context);
}

CommandStep::CommandStep(Context& context, std::string name, int aboutRow)
    : context_(context), name_(std::move(name)), phase_(context.battle.State.Phase) {
    // The step begins from the battle as it is now: the selection made and the WS typed since
    // the last step are what undoing it brings back.
    if (context_.history != nullptr) context_.history->Note(context_.battle);
    if (aboutRow != 0) About(aboutRow);
}

void CommandStep::About(int row) {
    if (!IsCombatantRow(context_.battle, row)) return;
    // The step keeps only the start of a long name: no whole copy of it on the way there.
    const std::string& name = context_.battle.combatant(row).Name;
    subject_ = name.size() <= History::kStepAboutCharacters
                   ? name
                   : CutToCharacters(name, History::kStepAboutCharacters);
}

CommandStep::~CommandStep() {
    SettleShownState(context_.battle);
    if (History* history = context_.history) {
        if (name_.empty()) {
            history->Note(context_.battle);
        } else {
            const int phase = phase_ != -1 ? phase_ : context_.battle.State.Phase;
            history->Record(context_.battle, name_, subject_, phase, joinKey_,
                            joinKey_.empty() ? History::Join::SameBox : History::Join::IntoLast);
        }
    }
    if (context_.stepEnded) context_.stepEnded();
    Refresh(context_);
}

}  // namespace vesk
