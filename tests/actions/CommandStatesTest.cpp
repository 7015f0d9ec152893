/*
 * Checks the functions that work out, from the battle's state alone, which commands are enabled
 * and which captions and texts the window shows. The tests write the phase, the acting combatant
 * and a few record fields straight into a battle, call the function and compare the result; no
 * command runs. In that state phase -1 means no battle, and the acting combatant is a row from 1
 * up, 0 for nobody or -1 for an event.
 */
#include "actions/CommandStates.h"
#include "support/Fixture.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

// The enabled commands as one string, so that a table row reads like the state table.
std::string Enabled(const BattleCommandStates& s) {
    std::string text;
    // Puts one blank between names and none in front. The order of the calls below is the order in
    // the table's strings, so a command added here must take the same place there.
    auto add = [&](bool on, const char* name) {
        if (on) text += std::string(text.empty() ? "" : " ") + name;
    };
    add(s.beginEnd, "BeginEnd");
    add(s.refresh, "Refresh");
    add(s.wsBox, "WS");
    add(s.take, "Take");
    add(s.attack, "Attack");
    add(s.save, "Save");
    add(s.moveEtc, "Move");
    add(s.interrupt, "Interrupt");
    return text;
}

TEST(CommandStates, BattleCommandsFollowTheStateTable) {
    struct Case {
        const char* name;
        int phase;
        int actor;
        // Gets rows 1 and 2 whatever the case's actor is. A plain function pointer takes lambdas
        // without captures, so a case works through the two records alone.
        void (*setUp)(Combatant& actor, Combatant& other);
        const char* enabled;
        const char* caption;
        const char* phaseText;
        bool upkeep;
    };
    auto none = [](Combatant&, Combatant&) {};
    // Read the rows against "free": 3 saves take Save away and bring Interrupt, a must parry takes
    // Attack and Save, a stun the WS box too. Interrupt also appears for another combatant's saved
    // action during the upkeep, but not without a battle.
    const Case cases[] = {
        {"no battle", -1, 0, none, "BeginEnd", "Begin", "none", false},
        {"no battle ignores saves", -1, 0, [](Combatant&, Combatant& o) { o.Saves = 1; }, "BeginEnd", "Begin",
         "none", false},
        {"free", 12, 1, none, "BeginEnd Refresh WS Take Attack Save Move", "End", "12", false},
        {"free with 3 saves", 12, 1, [](Combatant& a, Combatant&) { a.Saves = 3; },
         "BeginEnd Refresh WS Take Attack Move Interrupt", "End", "12", false},
        {"must parry", 12, 1, [](Combatant& a, Combatant&) { a.MustParry = "0 1,"; },
         "BeginEnd Refresh WS Take Move", "End", "12", false},
        {"stunned", 12, 1, [](Combatant& a, Combatant&) { a.Stuns = 1; }, "BeginEnd Refresh Take Move", "End",
         "12", false},
        {"stunned, no parry", 12, 1, [](Combatant& a, Combatant&) { a.StunNoParries = 2; },
         "BeginEnd Refresh Take Move", "End", "12", false},
        {"upkeep with a saved action", 50, 0, [](Combatant&, Combatant& o) { o.Saves = 1; },
         "BeginEnd Refresh Take Interrupt", "End", "50", true},
        {"event due", 51, -1, none, "BeginEnd Refresh Take", "End", "51", false},
        {"just begun", 0, 0, none, "BeginEnd Refresh Take", "End", "0", false},
        {"actor row beyond the table", 12, 5, none, "BeginEnd Refresh Take", "End", "12", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::Fixture f;
        f.AddCombatant("A");
        f.AddCombatant("B");
        f.AddEvent(51, "Reinforcements");
        f.battle.State.Phase = c.phase;
        // Row 5 in a table of two names nobody, so that case must leave the same commands as a
        // phase without an actor.
        f.battle.State.Acting_Combatant = c.actor;
        c.setUp(f.battle.combatant(1), f.battle.combatant(2));
        const BattleCommandStates s = ComputeBattleCommandStates(f.battle);
        EXPECT_EQ(Enabled(s), c.enabled);
        EXPECT_EQ(s.beginEndCaption, c.caption);
        EXPECT_EQ(s.beginEndMenuCaption, std::string(c.caption) + " &Battle");
        EXPECT_EQ(s.phaseText, c.phaseText);
        EXPECT_EQ(s.upkeepShown, c.upkeep);
    }
}

TEST(CommandStates, BeginNeedsACombatantOrAnEvent) {
    test::Fixture f;
    EXPECT_FALSE(ComputeBattleCommandStates(f.battle).beginEnd);
    f.AddEvent(5, "Rain");
    EXPECT_TRUE(ComputeBattleCommandStates(f.battle).beginEnd);
    // A battle with both tables emptied counts as no battle even with a phase.
    test::Fixture empty;
    empty.battle.State.Phase = 20;
    EXPECT_EQ(ComputeBattleCommandStates(empty.battle).phaseText, "none");
}

TEST(CommandStates, UpkeepLabelOnlyOnPositiveMultiplesOfFifty) {
    test::Fixture f;
    f.AddCombatant("A");
    // Phase 0 is a multiple of fifty too but must show no label; 49 and 51 sit on both sides of a
    // phase that does.
    for (const auto& [phase, shown] :
         {std::pair{0, false}, {50, true}, {51, false}, {100, true}, {49, false}}) {
        f.battle.State.Phase = phase;
        EXPECT_EQ(ComputeBattleCommandStates(f.battle).upkeepShown, shown) << phase;
    }
}

// The bar's status is the acting combatant's as its record stands now, not as the clock left it.
TEST(CommandStates, TheBattleBarShowsTheActionAndTheActorsStatusWhileABattleRuns) {
    const struct {
        const char* what;
        int phase;
        int acting;
        int combatants;
        const char* action;
        const char* status;
    } cases[] = {
        {"a stunned actor", 12, 1, 2, "A", "stunned"},
        {"an event", 12, -1, 2, "Rain", ""},
        {"the upkeep", 50, 0, 2, "Upkeep Phase", ""},
        {"no battle", -1, 1, 2, "", ""},
        {"nothing left", 12, 0, 0, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::Fixture f;
        for (int row = 1; row <= c.combatants; ++row) f.AddCombatant(row == 1 ? "A" : "B");
        // Combatant 1 is stunned in every case that has one, so a status leaking into an event, an
        // upkeep or no battle would show here.
        if (c.combatants > 0) f.battle.combatant(1).Stuns = 1;
        if (c.combatants > 0) f.AddEvent(12, "Rain");
        f.battle.State.Phase = c.phase;
        f.battle.State.Acting_Combatant = c.acting;
        // The state holds an action text even where the table expects none, so the blank must come
        // from the function that computes the texts.
        f.battle.State.ActionText = c.acting > 0 ? "A" : c.acting < 0 ? "Rain" : "Upkeep Phase";
        f.battle.State.WsText = "7";
        const BattleBarTexts texts = ComputeBattleBarTexts(f.battle);
        EXPECT_EQ(texts.action, c.action);
        EXPECT_EQ(texts.status, c.status);
        EXPECT_EQ(texts.ws, "7") << "the WS box keeps what it holds";
    }
}

TEST(CommandStates, CombatantCommandsFollowTheTable) {
    test::Fixture f;
    // Index 0 points at an entry that does not exist yet; the flags must come out false all the
    // same.
    f.battle.State.SelectedIndex = 0;
    CombatantCommandStates s = ComputeCombatantCommandStates(f.battle);
    EXPECT_FALSE(s.haveCombatants);
    EXPECT_FALSE(s.clone);
    EXPECT_FALSE(s.battleHasContent);
    EXPECT_TRUE(s.canAdd);
    EXPECT_FALSE(s.mustParryMinus) << "no combatants";

    f.AddEvent(5, "Rain");
    EXPECT_TRUE(ComputeCombatantCommandStates(f.battle).battleHasContent);

    // The "-" buttons need a line in the editor's list boxes: an entry of the selected combatant.
    f.AddCombatant("A");
    f.AddCombatant("B");
    // One list each: must parry for A, bonus for B. Moving the selection must swap the two flags,
    // which tells a look at the selected record from a look at any record.
    f.battle.combatant(1).MustParry = "-5 1,";
    f.battle.combatant(2).BonusPenalty = "10 3,";
    s = ComputeCombatantCommandStates(f.battle);
    EXPECT_TRUE(s.haveCombatants);
    EXPECT_TRUE(s.clone);
    EXPECT_TRUE(s.mustParryMinus);
    EXPECT_FALSE(s.bonusPenaltyMinus);
    f.battle.State.SelectedIndex = 1;
    s = ComputeCombatantCommandStates(f.battle);
    EXPECT_FALSE(s.mustParryMinus);
    EXPECT_TRUE(s.bonusPenaltyMinus);
    f.battle.State.SelectedIndex = -1;
    s = ComputeCombatantCommandStates(f.battle);
    EXPECT_FALSE(s.mustParryMinus) << "nothing selected";
    EXPECT_FALSE(s.bonusPenaltyMinus) << "nothing selected";

    while (f.battle.CombatantCount < kMaxRows) f.AddCombatant("X");
    // With kMaxRows reached there is no free row for either a new combatant or a clone.
    s = ComputeCombatantCommandStates(f.battle);
    EXPECT_FALSE(s.canAdd);
    EXPECT_FALSE(s.clone);
    EXPECT_TRUE(s.haveCombatants);
}

}  // namespace
}  // namespace vesk
