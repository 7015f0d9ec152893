// What the battle bar shows of the acting combatant follows the record between clock moves: the
// name as the record has it now, and a WS box of 0 once the actor is stunned, so that Take never
// charges a cost typed before the stun.
#include "actions/Damage.h"
#include "actions/DamageForm.h"
#include "actions/Editor.h"
#include "actions/TakeSaveNothing.h"
#include "actions/Undo.h"
#include "engine/Battle.h"
#include "engine/History.h"
#include "support/Fixture.h"
#include "support/Rolls.h"

#include <gtest/gtest.h>

#include <functional>

namespace vesk {
namespace {

// Phase 40: the Shaman acts, 4 typed into the WS box; the Orc waits at 60.
struct ShamanActs : test::Fixture {
    int shaman = AddCombatant("Shaman", 30, 30);
    int orc = AddCombatant("Orc", 30, 30);
    ShamanActs() {
        battle.Prefs.PromptForLogActions = false;
        battle.Prefs.AutoSave = false;
        battle.combatant(shaman).NextAction = 40;
        battle.combatant(shaman).Delay = 35;
        battle.combatant(shaman).WS = 4;
        battle.combatant(orc).NextAction = 60;
        battle.State.Phase = 40;
        battle.State.Last_Bleeding_Phase = 0;
        battle.State.Acting_Combatant = static_cast<std::int16_t>(shaman);
        battle.State.ActionText = "Shaman";
        battle.State.WsText = "0";
        SelectRow(battle, shaman);
        WriteWsText(context, "4");
    }
};

TEST(ActorShown, StunsLeaveTheWsBoxAtZeroAndTakeChargesNothing) {
    struct Case {
        const char* what;
        std::function<void(ShamanActs&)> stun;
    };
    const Case cases[] = {
        {"two stuns from the main window's Damage",
         [](ShamanActs& f) {
             f.screen.damageDialog = [&f](DamageForm& form) {
                 form.ChooseTarget(f.shaman - 1);
                 form.SetText(DamageBox::Stuns, "2");
                 return form.Ok();
             };
             DamageFromMainWindow(f.context);
         }},
        {"a stun without parry from Damage",
         [](ShamanActs& f) {
             f.screen.damageDialog = [&f](DamageForm& form) {
                 form.ChooseTarget(f.shaman - 1);
                 form.SetText(DamageBox::StunNoParries, "1");
                 return form.Ok();
             };
             DamageFromMainWindow(f.context);
         }},
        {"stuns typed into the editor",
         [](ShamanActs& f) { WriteFieldText(f.context, EditorField::Stuns, "2"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShamanActs f;
        ASSERT_EQ(f.battle.State.WsText, "4");
        c.stun(f);
        EXPECT_EQ(f.battle.State.WsText, "0");
        f.dice.Add(test::InitiativeFor(7));
        Take(f.context);
        EXPECT_EQ(f.battle.combatant(f.shaman).NextAction, 40 + 0 + 35 + 7);
        EXPECT_EQ(f.battle.combatant(f.shaman).WS, 4) << "a stunned Take keeps the cost for the next action";
    }
}

// Damage that leaves the actor free to act keeps what was typed.
TEST(ActorShown, DamageThatStunsNobodyKeepsTheTypedCost) {
    ShamanActs f;
    f.screen.damageDialog = [&f](DamageForm& form) {
        form.ChooseTarget(f.shaman - 1);
        form.SetText(DamageBox::Hits, "5");
        return form.Ok();
    };
    DamageFromMainWindow(f.context);
    EXPECT_EQ(f.battle.State.WsText, "4");
    f.screen.damageDialog = [&f](DamageForm& form) {
        form.ChooseTarget(f.orc - 1);
        form.SetText(DamageBox::Stuns, "3");
        return form.Ok();
    };
    DamageFromMainWindow(f.context);
    EXPECT_EQ(f.battle.State.WsText, "4") << "the Orc's stuns do not touch the Shaman's action";
}

// Renaming the actor renames the action at once, and undo and redo bring each name back.
TEST(ActorShown, TheActionIsNamedAsTheActorIsNow) {
    ShamanActs f;
    WriteFieldText(f.context, EditorField::Name, "Old Shaman");
    EXPECT_EQ(f.battle.State.ActionText, "Old Shaman");
    EXPECT_EQ(f.screen.refreshes, 1) << "the keystroke shows the battle";
    Undo(f.context);
    EXPECT_EQ(f.battle.State.ActionText, "Shaman");
    Redo(f.context);
    EXPECT_EQ(f.battle.State.ActionText, "Old Shaman");
    // Another combatant's name is no action.
    SelectRow(f.battle, f.orc);
    WriteFieldText(f.context, EditorField::Name, "Orc Chief");
    EXPECT_EQ(f.battle.State.ActionText, "Old Shaman");
}

}  // namespace
}  // namespace vesk
