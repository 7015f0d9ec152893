/*
 * Tests what the commands share: a command acts on the battle and then has the screen show it,
 * with a single Refresh as the last call. That showing must not feed back into the battle, which
 * the loading flag in the state prevents. The remaining tests cover the choice in the list, the
 * action named in the bar once the battle has emptied, and the preferences, which are stored in
 * the battle.
 */
#include "actions/Attack.h"
#include "actions/Command.h"
#include "actions/Editor.h"
#include "actions/FileCommands.h"
#include "actions/HideFromPlayers.h"
#include "actions/ListOps.h"
#include "actions/Preferences.h"
#include "actions/Pushback.h"
#include "actions/TakeSaveNothing.h"
#include "support/Fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace vesk {
namespace {

using test::Fixture;

// Every command shows the battle exactly once, also when it stops early: refused, cancelled or
// with nothing to act on.
TEST(Command, EachShowsTheBattleOnceWhicheverWayItLeaves) {
    // A case that needs an answer scripts it on the fresh fixture it is given, so nothing left
    // over from one case can reach the next.
    const struct {
        const char* what;
        std::function<void(Fixture&)> run;
    } cases[] = {
        {"Take between battles", [](Fixture& f) { Take(f.context); }},
        {"Attack without an actor", [](Fixture& f) { Attack(f.context); }},
        {"Pushback cancelled",
         [](Fixture& f) {
             f.battle.State.Phase = 5;
             f.battle.State.Acting_Combatant = 1;
             // An empty input is a cancelled prompt; the phase and the actor above give Pushback
             // somebody to act for.
             f.screen.inputAnswers = {std::nullopt};
             Pushback(f.context);
         }},
        {"New refused at a full table",
         [](Fixture& f) {
             while (f.battle.CombatantCount < kMaxRows) f.AddCombatant("X");
             NewCombatant(f.context);
         }},
        {"Zap refused",
         [](Fixture& f) {
             f.screen.yesNoCancelAnswers = {Answer::Cancel};
             ZapBattle(f.context);
         }},
        {"a choice in the list", [](Fixture& f) { SelectCombatant(f.context, 0); }},
        {"a preference", [](Fixture& f) { SetPreference(f.context, Preference::AutoFetch, false); }},
        {"hiding from the players", [](Fixture& f) { SetHiddenFromPlayers(f.context, true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.AddCombatant("Orc");
        c.run(f);
        // Counted from the fixture's construction: adding the Orc shows nothing, so the one
        // refresh is the command's own.
        EXPECT_EQ(f.screen.refreshes, 1);
        EXPECT_EQ(f.screen.calls.back(), "Refresh");
    }
}

// A screen that types into the editor while it is being shown the battle, as a widget's change
// signal would.
class TypingScreen : public test::FakeScreen {
public:
    // Set after construction because the context is built from the screen. Refresh uses it
    // unchecked, so it must be set before the first command runs.
    Context* context = nullptr;
    bool loadingSeen = false;
    void Refresh() override {
        FakeScreen::Refresh();
        loadingSeen = context->battle.State.LoadingFields;
        // Must be dropped while the loading flag is set; otherwise the Orc would be renamed to
        // "Typed" just by being shown.
        WriteFieldText(*context, EditorField::Name, "Typed");
    }
};

TEST(Command, ShowingTheBattleWritesNothingBack) {
    Battle battle;
    TypingScreen screen;
    test::ScriptedDice dice;
    CommandContext context{{battle, screen, dice, {}}, screen};
    screen.context = &context;
    battle.CombatantCount = 1;
    battle.combatant(1).Name = "Orc";
    SelectCombatant(context, 0);
    EXPECT_TRUE(screen.loadingSeen);
    EXPECT_FALSE(battle.State.LoadingFields) << "typing writes back again afterwards";
    EXPECT_EQ(battle.combatant(1).Name, "Orc");
}

TEST(Command, AChoiceInTheListPutsThatCombatantIntoTheEditor) {
    Fixture f;
    f.AddCombatant("A");
    f.AddCombatant("B");
    SelectCombatant(f.context, 1);
    EXPECT_EQ(f.battle.State.SelectedIndex, 1);
    EXPECT_EQ(SelectedRow(f.battle), 2);
    // The list counts from 0 and rows from 1, so index 1 was row 2. Index 2 lies past two
    // combatants and becomes -1, with row 0 for nobody.
    SelectCombatant(f.context, 2);  // no such entry
    EXPECT_EQ(f.battle.State.SelectedIndex, -1);
    EXPECT_EQ(SelectedRow(f.battle), 0);
}

// Without a battle the bar names no action, and it stays so when combatants come back before the
// clock chooses again.
TEST(Command, WithoutABattleTheBarNamesNoActionUntilTheClockChooses) {
    Fixture f;
    f.AddCombatant("A");
    f.battle.State.Phase = 50;
    f.battle.State.ActionText = "Upkeep Phase";
    f.battle.State.SelectedIndex = 0;
    f.screen.askAnswers = {true};
    DeleteSelectedCombatant(f.context);
    EXPECT_EQ(f.battle.State.ActionText, "");
    NewCombatant(f.context);
    EXPECT_EQ(f.battle.State.ActionText, "");
    // Deleting the last combatant leaves the phase alone, so the battle counts as running again
    // once a combatant is added; the cleared text must not come back with it.
    EXPECT_EQ(f.battle.State.Phase, 50);
}

TEST(Command, PreferencesAreTheBattles) {
    Fixture f;
    SetPreference(f.context, Preference::PromptForLogActions, false);
    SetPreference(f.context, Preference::AutoSave, false);
    EXPECT_FALSE(f.battle.Prefs.PromptForLogActions);
    EXPECT_FALSE(f.battle.Prefs.AutoSave);
    EXPECT_TRUE(f.battle.Prefs.AutoFetch);
    SetPreference(f.context, Preference::AutoFetch, false);
    SetPreference(f.context, Preference::AutoSave, true);
    EXPECT_FALSE(f.battle.Prefs.AutoFetch);
    EXPECT_TRUE(f.battle.Prefs.AutoSave);
}

// What the players see is set as every other preference is, and shown at once.
TEST(Command, WhatThePlayersSeeIsSetAsAPreference) {
    Fixture f;
    EXPECT_FALSE(f.battle.Prefs.ShowEventsToPlayers);
    EXPECT_TRUE(f.battle.Prefs.ShowPhasesToPlayers);
    const int refreshes = f.screen.refreshes;
    SetPreference(f.context, Preference::ShowEventsToPlayers, true);
    SetPreference(f.context, Preference::ShowPhasesToPlayers, false);
    EXPECT_TRUE(f.battle.Prefs.ShowEventsToPlayers);
    EXPECT_FALSE(f.battle.Prefs.ShowPhasesToPlayers);
    // The three preferences not touched here keep their default of true.
    EXPECT_TRUE(f.battle.Prefs.PromptForLogActions && f.battle.Prefs.AutoSave && f.battle.Prefs.AutoFetch);
    EXPECT_EQ(f.screen.refreshes, refreshes + 2);
    SetPreference(f.context, Preference::ShowPhasesToPlayers, true);
    EXPECT_TRUE(f.battle.Prefs.ShowPhasesToPlayers);
    EXPECT_TRUE(f.battle.Prefs.ShowEventsToPlayers);
}

}  // namespace
}  // namespace vesk
