#include "actions/CommandStates.h"
#include "support/Fixture.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

// The enabled commands as one string, so that a table row reads like the state table.
std::string Enabled(const BattleCommandStates& s) {
    std::string text;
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
        void (*setUp)(Combatant& actor, Combatant& other);
        const char* enabled;
        const char* caption;
        const char* phaseText;
        bool upkeep;
    };
    auto none = [](Combatant&, Combatant&) {};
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
    for (const auto& [phase, shown] :
         {std::pair{0, false}, {50, true}, {51, false}, {100, true}, {49, false}}) {
        f.battle.State.Phase = phase;
        EXPECT_EQ(ComputeBattleCommandStates(f.battle).upkeepShown, shown) << phase;
    }
}

TEST(CommandStates, CombatantCommandsFollowTheTable) {
    test::Fixture f;
    CombatantCommandStates s = ComputeCombatantCommandStates(f.battle, 0, 0);
    EXPECT_FALSE(s.haveCombatants);
    EXPECT_FALSE(s.clone);
    EXPECT_FALSE(s.battleHasContent);
    EXPECT_TRUE(s.canAdd);
    EXPECT_FALSE(ComputeCombatantCommandStates(f.battle, 2, 1).mustParryMinus) << "no combatants";

    f.AddEvent(5, "Rain");
    EXPECT_TRUE(ComputeCombatantCommandStates(f.battle, 0, 0).battleHasContent);

    f.AddCombatant("A");
    s = ComputeCombatantCommandStates(f.battle, 1, 0);
    EXPECT_TRUE(s.haveCombatants);
    EXPECT_TRUE(s.clone);
    EXPECT_TRUE(s.mustParryMinus);
    EXPECT_FALSE(s.bonusPenaltyMinus);
    EXPECT_TRUE(ComputeCombatantCommandStates(f.battle, 0, 3).bonusPenaltyMinus);

    while (f.battle.CombatantCount < kMaxRows) f.AddCombatant("X");
    s = ComputeCombatantCommandStates(f.battle, 0, 0);
    EXPECT_FALSE(s.canAdd);
    EXPECT_FALSE(s.clone);
    EXPECT_TRUE(s.haveCombatants);
}

}  // namespace
}  // namespace vesk
