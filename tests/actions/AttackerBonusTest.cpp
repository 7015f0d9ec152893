#include "actions/Attack.h"
#include "actions/AttackForm.h"
#include "actions/Damage.h"
#include "actions/DamageForm.h"
#include "actions/FileCommands.h"
#include "actions/ListOps.h"
#include "actions/TakeSaveNothing.h"
#include "engine/EffectList.h"
#include "engine/Schedule.h"
#include "storage/BattleFile.h"
#include "support/Fixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace vesk {
namespace {

// Borin acts at phase 5; the Orc waits for phase 20. No one is stunned or must parry, so every
// countdown reaches the Bonus/Penalty list.
struct BonusFixture : test::Fixture {
    int borin = AddCombatant("Borin");
    int orc = AddCombatant("Orc");

    BonusFixture() {
        battle.State.Phase = 5;
        battle.State.Acting_Combatant = borin;
        battle.combatant(borin).NextAction = 5;
        battle.combatant(orc).NextAction = 20;
        battle.Prefs.AutoSave = false;
        battle.Prefs.PromptForLogActions = false;
        battle.State.WsText = "0";
        // Attack rolls and initiative rolls alike.
        for (int i = 0; i < 8; ++i) dice.Add(50);
    }

    // The damage dialog, given the attacker bonus of 1 action at +10 against the Orc.
    void BonusOnOk() {
        screen.damageDialog = [this](DamageForm& form) {
            form.ChooseTarget(orc - 1);
            form.SetText(DamageBox::AttackerRounds, "1");
            form.SetText(DamageBox::AttackerAmount, "+10");
            return form.Ok();
        };
    }
    void AttackTaken(bool withDamage) {
        screen.attackDialog = [withDamage](AttackForm& form) {
            if (withDamage) form.Damage();
            return form.Take();
        };
        Attack(context);
    }
    // Borin's next action, as the clock would bring it: one more Take.
    void NextAction() {
        battle.State.Acting_Combatant = borin;
        Take(context);
    }
    std::string Bonuses() const { return battle.combatant(borin).BonusPenalty; }
};

// The rule: a bonus given to the acting combatant while it acts is counted as if it had been
// given just after that action's rescheduling. The rescheduling counts down the list as it was
// without the bonus; the bonus counts from the next action.
TEST(AttackerBonus, GivenToTheActorCountsFromItsNextAction) {
    struct Route {
        const char* what;
        std::function<void(BonusFixture&)> act;
        bool countsDown;  // whether the action that ends counts a round down at all
    };
    const Route routes[] = {
        {"the attack dialog's Damage", [](BonusFixture& f) { f.AttackTaken(true); }, true},
        {"Damage, then Take",
         [](BonusFixture& f) {
             DamageFromMainWindow(f.context);
             Take(f.context);
         },
         true},
        {"Damage, then Attack",
         [](BonusFixture& f) {
             DamageFromMainWindow(f.context);
             f.AttackTaken(false);
         },
         true},
        {"Damage, then Nothing",
         [](BonusFixture& f) {
             DamageFromMainWindow(f.context);
             Nothing(f.context);
         },
         false},
        {"Damage, a save, then Take",
         [](BonusFixture& f) {
             DamageFromMainWindow(f.context);
             test::TempFolder folder;
             ASSERT_TRUE(SaveBattle(f.context, folder.File("battle.txt")));
             // The file holds the bonus; nothing of it is lost by saving.
             EXPECT_NE(test::ReadBytes(folder.File("battle.txt")).find(f.Bonuses()), std::string::npos);
             Take(f.context);
         },
         true},
    };
    struct List {
        const char* before;
        const char* afterAction;  // after the action that got the bonus, when it counts down
        const char* afterNext;    // after the next action
    };
    const List lists[] = {
        {"", "10 1,", ""},
        // Merged with an entry of the same amount: that entry's rounds count as before.
        {"10 2,", "10 2,", "10 1,"},
        // The bonus comes first in the list: the entry after it counts down as before.
        {"20 3,", "10 1,20 2,", "20 2,"},
        {"-5 2,", "-5 1,10 1,", "10 1,"},
    };
    for (const Route& route : routes) {
        for (const List& list : lists) {
            SCOPED_TRACE(std::string(route.what) + " with '" + list.before + "'");
            BonusFixture f;
            f.battle.combatant(f.borin).BonusPenalty = list.before;
            f.BonusOnOk();
            const std::string given = AddEffect(list.before, 1, 10);

            route.act(f);
            const std::string afterAction = route.countsDown ? list.afterAction : given;
            EXPECT_EQ(f.Bonuses(), afterAction);
            f.NextAction();
            EXPECT_EQ(f.Bonuses(), route.countsDown ? list.afterNext : CountDownEntry(given));
        }
    }
}

// Every other entry counts as it always has: a bonus for a combatant who is not acting, and the
// target's own temporary bonus or penalty, even when the target is the actor.
TEST(AttackerBonus, OtherEntriesCountAsBefore) {
    {
        BonusFixture f;
        f.screen.damageDialog = [&f](DamageForm& form) {
            form.ChooseTarget(f.borin - 1);
            form.SetText(DamageBox::TmpRounds, "1");
            form.SetText(DamageBox::TmpAmount, "-10");
            return form.Ok();
        };
        DamageFromMainWindow(f.context);
        EXPECT_EQ(f.Bonuses(), "-10 1,");
        Take(f.context);
        EXPECT_EQ(f.Bonuses(), "");
    }
    {
        BonusFixture f;
        f.screen.attackDialog = [&f](AttackForm& form) {
            form.ChooseAttacker(f.orc - 1);
            form.Damage();
            return form.Take();
        };
        f.screen.damageDialog = [&f](DamageForm& form) {
            form.ChooseTarget(f.borin - 1);
            form.SetText(DamageBox::AttackerRounds, "1");
            form.SetText(DamageBox::AttackerAmount, "+10");
            return form.Ok();
        };
        Attack(f.context);
        EXPECT_EQ(f.battle.combatant(f.orc).BonusPenalty, "10 1,");
        f.battle.State.Acting_Combatant = f.orc;
        Take(f.context);
        EXPECT_EQ(f.battle.combatant(f.orc).BonusPenalty, "");
    }
}

// The note of the bonus follows its combatant when a row before it is deleted, and a battle
// that starts afresh forgets it.
TEST(AttackerBonus, TheNoteFollowsItsCombatant) {
    BonusFixture f;
    const int troll = f.AddCombatant("Troll");
    f.battle.State.Acting_Combatant = troll;
    f.battle.combatant(troll).NextAction = 5;
    GiveAttackerBonus(f.battle, troll, 1, 10);
    f.battle.State.SelectedIndex = static_cast<std::int16_t>(f.borin - 1);
    f.screen.askAnswers = {true};
    ASSERT_TRUE(DeleteSelectedCombatant(f.context));
    ASSERT_EQ(f.battle.State.Acting_Combatant, 2);
    Take(f.context);
    EXPECT_EQ(f.battle.combatant(2).Name, "Troll");
    EXPECT_EQ(f.battle.combatant(2).BonusPenalty, "10 1,");

    GiveAttackerBonus(f.battle, f.battle.State.Acting_Combatant, 1, 5);
    f.screen.yesNoCancelAnswers = {Answer::No};
    ASSERT_TRUE(ZapBattle(f.context));
    EXPECT_TRUE(f.battle.State.FreshBonuses.empty());
}

}  // namespace
}  // namespace vesk
