/*
 * Checks how AdvanceClock picks what happens next in a battle and what it leaves behind in
 * battle.State. A test sets NextAction, lost initiatives, events or preferences, advances through
 * f.context, then reads Phase and Acting_Combatant: a positive number is a combatant row, a
 * negative one an event row, and 0 means nobody is acting, as at an upkeep. Pushing on a combatant
 * who is out consumes a scripted roll, so a test that expects a push adds its roll before
 * advancing. The autosave tests swap context.saveBattle for a recorder and steer the phase by
 * moving one combatant's NextAction.
 */
#include "actions/RefreshFetch.h"
#include "engine/Clock.h"
#include "support/LogRtf.h"

#include "actions/CommandStates.h"
#include "actions/TakeSaveNothing.h"
#include "support/Fixture.h"
#include "support/Rolls.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

using test::Fixture;
using test::InitiativeFor;

// A battle begun and running at the given phase, with autosave off unless a test wants it.
struct ClockFixture : Fixture {
    // Phase 0 already counts as a running battle; -1 is passed where a test needs no battle at
    // all.
    explicit ClockFixture(int phase = 0) {
        battle.State.Phase = phase;
        battle.Prefs.AutoSave = false;
    }
    // Returns the 1-based row, the same number Acting_Combatant holds when this combatant acts;
    // SelectedIndex is one less. A curHp of 0 or below makes the combatant out, so it is pushed on
    // instead of acting.
    int Add(const std::string& name, int nextAction, int curHp = 20) {
        const int row = AddCombatant(name, curHp, 20);
        battle.combatant(row).NextAction = static_cast<std::int16_t>(nextAction);
        return row;
    }
};

TEST(Clock, WorkedOrderPushesOnTheOutAndTreatsLostInitiativesAsTenLater) {
    ClockFixture f;
    f.Add("A", 12);
    f.battle.combatant(1).WS = 8;
    f.Add("B", 12);
    // One lost initiative makes B count as 12 + 10 = 22, so A wins although both stand at 12.
    f.battle.combatant(2).LostInits = 1;
    const int c = f.Add("C", 7, 0);
    Combatant& out = f.battle.combatant(c);
    out.Delay = 30;
    out.Stuns = 2;
    out.StunNoParries = 1;
    out.MustParry = "-20 2,";
    out.BonusPenalty = "10 1,";
    f.dice.Add(InitiativeFor(6));

    AdvanceClock(f.context);

    EXPECT_EQ(f.battle.State.Phase, 12);
    EXPECT_EQ(f.battle.State.Acting_Combatant, 1);
    // Being pushed on takes 10 off, then adds the delay and the initiative roll: 7 - 10 + 30 + 6 =
    // 33. The stuns and both effect lists are dropped in the same move.
    EXPECT_EQ(out.NextAction, 33);
    EXPECT_EQ(out.Stuns, 0);
    EXPECT_EQ(out.StunNoParries, 0);
    EXPECT_EQ(out.MustParry, "");
    EXPECT_EQ(out.BonusPenalty, "");
    EXPECT_EQ(f.battle.State.ActionText, "A");
    EXPECT_EQ(f.battle.State.WsText, "8");
    EXPECT_EQ(ComputeBattleBarTexts(f.battle).status, "");
    EXPECT_EQ(f.battle.State.SelectedIndex, 0);  // auto-fetch brought A into the editor
    EXPECT_TRUE(f.screen.calls.empty()) << "the clock changes the battle; the command shows it";
    EXPECT_EQ(f.dice.Remaining(), 0u);
}

TEST(Clock, TiesGoToTheLowerRowAndTheOtherFollowsAtTheSamePhase) {
    ClockFixture f(5);
    f.Add("A", 10);
    f.Add("B", 10);
    AdvanceClock(f.context);
    EXPECT_EQ(f.battle.State.Acting_Combatant, 1);
    // Moving A to 30 ends its turn. B is still due at 10, so the next advance changes the actor
    // and leaves the phase alone.
    f.battle.combatant(1).NextAction = 30;
    AdvanceClock(f.context);
    EXPECT_EQ(f.battle.State.Acting_Combatant, 2);
    EXPECT_EQ(f.battle.State.Phase, 10);
}

TEST(Clock, LostInitiativesLetALaterCombatantGoFirst) {
    ClockFixture f;
    f.Add("Slow", 20);
    // Slow counts as 20 + 10 = 30, which puts it behind Quick at 25.
    f.battle.combatant(1).LostInits = 1;
    f.Add("Quick", 25);
    AdvanceClock(f.context);
    EXPECT_EQ(f.battle.State.Acting_Combatant, 2);
    EXPECT_EQ(f.battle.State.Phase, 25);
    f.battle.combatant(2).NextAction = 45;
    AdvanceClock(f.context);
    EXPECT_EQ(f.battle.State.Acting_Combatant, 1);
    // The phase follows the delayed time, 30, and not the 20 still stored in NextAction.
    EXPECT_EQ(f.battle.State.Phase, 30);
}

TEST(Clock, UpkeepBoundaryComesBeforeALaterCombatantAndRunsOnce) {
    // The upkeep boundary at 50 lies between the current phase 40 and A's action at 57, so the
    // clock must stop there first with nobody acting.
    ClockFixture f(40);
    f.Add("A", 57);
    AdvanceClock(f.context);
    EXPECT_EQ(f.battle.State.Phase, 50);
    EXPECT_EQ(f.battle.State.Acting_Combatant, 0);
    EXPECT_EQ(f.battle.State.ActionText, "Upkeep Phase");
    EXPECT_EQ((std::pair{ComputeBattleBarTexts(f.battle).status, f.battle.State.WsText}),
              (std::pair{std::string(), std::string("0")}));
    EXPECT_EQ(f.battle.State.Last_Bleeding_Phase, 50);
    EXPECT_EQ(f.battle.State.LogText.Text(), test::LogEntry(50, "Upkeep phase."));

    AdvanceClock(f.context);
    // Last_Bleeding_Phase now holds 50, so this advance goes past that boundary to A, and the log
    // still has its single upkeep entry.
    EXPECT_EQ(f.battle.State.Phase, 57);
    EXPECT_EQ(f.battle.State.Acting_Combatant, 1);
    EXPECT_EQ(f.battle.State.LogText.Text(), test::LogEntry(50, "Upkeep phase."));
}

TEST(Clock, CombatantOnTheBoundaryKeepsItsTurnAndTheUpkeepRunsWithIt) {
    ClockFixture f(45);
    f.Add("A", 50);
    AdvanceClock(f.context);
    EXPECT_EQ(f.battle.State.Phase, 50);
    // With the boundary and the action both at 50, one advance does both: A is the actor, while
    // Last_Bleeding_Phase and the log show that the upkeep ran.
    EXPECT_EQ(f.battle.State.Acting_Combatant, 1);
    EXPECT_EQ(f.battle.State.ActionText, "A");
    EXPECT_EQ(f.battle.State.Last_Bleeding_Phase, 50);
    EXPECT_NE(f.battle.State.LogText.Text().find("Upkeep phase."), std::string::npos);
}

TEST(Clock, BackAtABoundaryAlreadyRunShowsTheUpkeepWithoutRedoingIt) {
    ClockFixture f(70);
    // The battle stands at 70 with the upkeep of 50 already done. A at 45 draws the clock
    // backwards, so that boundary is crossed a second time on the way to 60.
    f.battle.State.Last_Bleeding_Phase = 50;
    f.Add("A", 45);
    f.battle.combatant(1).Bleed = 3;
    AdvanceClock(f.context);
    EXPECT_EQ(f.battle.State.Phase, 45);
    f.battle.combatant(1).NextAction = 60;
    AdvanceClock(f.context);
    EXPECT_EQ(f.battle.State.Phase, 50);
    EXPECT_EQ(f.battle.State.ActionText, "Upkeep Phase");
    // A bleeds 3 a round, so a repeated upkeep would have left fewer than 20 hits and a log entry.
    EXPECT_EQ(f.battle.combatant(1).CurHp, 20);
    EXPECT_EQ(f.battle.State.LogText.Text(), "");
}

TEST(Clock, EventsComeInPhaseOrderTheLastRowFirstAndBeforeACombatantOfTheirPhase) {
    ClockFixture f(20);
    f.Add("A", 35);
    // Events get rows 1 to 4 in the order they are added, and event row n shows up as
    // Acting_Combatant -n.
    f.AddEvent(30, "first thirty");
    f.AddEvent(30, "second thirty");
    f.AddEvent(40, "forty");
    f.AddEvent(35, "with A");

    AdvanceClock(f.context);
    EXPECT_EQ(f.battle.State.Acting_Combatant, -2);
    EXPECT_EQ(f.battle.State.Phase, 30);
    EXPECT_EQ(f.battle.State.ActionText, "second thirty");
    EXPECT_EQ(f.battle.State.WsText, "0");
    Refresh(f.context);  // an event stays the current action until it is taken
    EXPECT_EQ(f.battle.State.Acting_Combatant, -2);

    // Taking an event removes its row, closes up the rows behind it and moves on to the next thing
    // due. Row 1 is the one left at phase 30.
    Take(f.context);
    EXPECT_EQ(f.battle.State.Acting_Combatant, -1);
    EXPECT_EQ(f.battle.State.ActionText, "first thirty");
    Take(f.context);
    EXPECT_EQ(f.battle.State.Acting_Combatant, -2);  // "with A" has closed up into row 2
    EXPECT_EQ(f.battle.State.Phase, 35);
    EXPECT_EQ(f.battle.State.ActionText, "with A");
    Take(f.context);
    // A was also due at 35 but had to wait for the event of that phase; the event at 40 stays in
    // the list as the only one.
    EXPECT_EQ(f.battle.State.Acting_Combatant, 1);
    EXPECT_EQ(f.battle.State.Phase, 35);
    EXPECT_EQ(f.battle.EventCount, 1);
    EXPECT_EQ(f.battle.event(1).Description, "forty");
}

TEST(Clock, AnOverdueEventIsTakenToo) {
    ClockFixture f(30);
    f.Add("A", 35);
    // The event's phase, 12, is already behind the current 30, and the clock goes back to 12 for
    // it instead of skipping it.
    f.AddEvent(12, "late");
    AdvanceClock(f.context);
    EXPECT_EQ(f.battle.State.Acting_Combatant, -1);
    EXPECT_EQ(f.battle.State.Phase, 12);
}

TEST(Clock, WsBoxOffersTheCostOnlyToACombatantWhoIsNotStunned) {
    struct Case {
        int stuns, stunNoParries;
        const char* wantWs;
        const char* wantStatus;
    };
    // A count above zero in either field offers 0 instead of the WS cost of 8. Negative counts are
    // treated like none, so the last case still offers 8.
    const Case cases[] = {
        {0, 0, "8", ""}, {2, 0, "0", "stunned"}, {0, 1, "0", "stunned/no-parry"}, {-1, -1, "8", ""}};
    for (const Case& k : cases) {
        ClockFixture f;
        f.Add("A", 10);
        Combatant& c = f.battle.combatant(1);
        c.WS = 8;
        c.Stuns = static_cast<std::int16_t>(k.stuns);
        c.StunNoParries = static_cast<std::int16_t>(k.stunNoParries);
        AdvanceClock(f.context);
        EXPECT_EQ(f.battle.State.WsText, k.wantWs) << k.stuns << "/" << k.stunNoParries;
        EXPECT_EQ(ComputeBattleBarTexts(f.battle).status, k.wantStatus) << k.stuns << "/" << k.stunNoParries;
    }
}

TEST(Clock, AutoFetchFollowsItsPreference) {
    for (bool autoFetch : {true, false}) {
        ClockFixture f;
        f.Add("A", 10);
        f.Add("B", 5);
        f.battle.Prefs.AutoFetch = autoFetch;
        AdvanceClock(f.context);
        // B acts first, at 5, and its row 2 is index 1 in the editor. With the preference off the
        // selection keeps its initial -1.
        EXPECT_EQ(f.battle.State.SelectedIndex, autoFetch ? 1 : -1);
    }
}

TEST(Clock, FetchSelectsOnlyAnActingCombatant) {
    ClockFixture f;
    f.Add("A", 10);
    f.Add("B", 5);
    // An event, nobody, and a row past the two combatants: none of these is a combatant to select.
    for (int acting : {-1, 0, 3}) {
        f.battle.State.Acting_Combatant = acting;
        Fetch(f.context);
        EXPECT_EQ(f.battle.State.SelectedIndex, -1) << acting;
    }
    f.battle.State.Acting_Combatant = 2;
    Fetch(f.context);
    EXPECT_EQ(f.battle.State.SelectedIndex, 1);
    EXPECT_EQ(f.screen.refreshes, 4) << "each Fetch shows the battle once";
}

// Records the path of each save instead of writing a file. The callback captures this, so a copy
// of the fixture would still record into the original's list.
struct AutosaveFixture : ClockFixture {
    std::vector<std::string> saves;
    explicit AutosaveFixture(int phase) : ClockFixture(phase) {
        battle.Prefs.AutoSave = true;
        context.saveBattle = [this](Context&, const std::string& path) { saves.push_back(path); };
        Add("A", 37);
    }
    // Moves the only combatant to the wanted phase and advances there. The phases used stay below
    // 50, as an upkeep boundary on the way would stop the clock short. A failed ASSERT_EQ leaves
    // only this helper, not the calling test.
    void AdvanceTo(int phase) {
        battle.combatant(1).NextAction = static_cast<std::int16_t>(phase);
        AdvanceClock(context);
        ASSERT_EQ(battle.State.Phase, phase);
    }
};

TEST(Clock, AutosaveCatchesUpTenPhasesPerAdvance) {
    AutosaveFixture f(4);
    test::SetAutosaveFile(f.battle, "/tmp/auto.txt");
    // The first save is due at 10. Reaching 37 saves once and moves the due phase to 20, not to
    // 40, so 41, 43 and 44 each save again until it is 50; 49 is then too early.
    const struct {
        int phase, nextAutoSave;
        std::size_t saves;
    } steps[] = {{37, 20, 1}, {41, 30, 2}, {43, 40, 3}, {44, 50, 4}, {49, 50, 4}};
    for (const auto& step : steps) {
        f.AdvanceTo(step.phase);
        EXPECT_EQ(f.battle.State.Next_AutoSave, step.nextAutoSave) << step.phase;
        EXPECT_EQ(f.saves.size(), step.saves) << step.phase;
    }
    EXPECT_EQ(f.saves.back(), "/tmp/auto.txt");
    EXPECT_TRUE(f.screen.CallsOf("ChooseAutosaveFile").empty());
}

// An advance that lands exactly on a multiple of 10 has reached the autosave phase and saves then.
TEST(Clock, AutosaveIsDueOnTheVeryPhase) {
    AutosaveFixture f(4);
    test::SetAutosaveFile(f.battle, "/tmp/auto.txt");
    f.AdvanceTo(10);
    EXPECT_EQ(f.saves.size(), 1u);
    EXPECT_EQ(f.battle.State.Next_AutoSave, 20);
    f.AdvanceTo(19);
    EXPECT_EQ(f.saves.size(), 1u);
    f.AdvanceTo(20);
    EXPECT_EQ(f.saves.size(), 2u);
    EXPECT_EQ(f.battle.State.Next_AutoSave, 30);
}

TEST(Clock, AutosaveAsksForItsFileUntilOneIsChosen) {
    AutosaveFixture f(4);
    // The answers are used up in order, one for each time the file is asked for: cancelled, empty,
    // then a real name.
    f.screen.autosaveAnswers = {std::nullopt, std::string(), std::string("/tmp/auto.txt")};
    f.AdvanceTo(12);  // cancelled
    // The due phase moves on even when no file was chosen, so the next question comes at 20 or
    // later and not on the very next advance.
    EXPECT_EQ(f.battle.State.Next_AutoSave, 20);
    EXPECT_TRUE(f.saves.empty());
    f.AdvanceTo(15);  // not due: not asked
    f.AdvanceTo(22);  // an empty name is no choice
    EXPECT_TRUE(f.saves.empty());
    EXPECT_EQ(test::AutosaveFileOf(f.battle), "");
    f.AdvanceTo(33);
    f.AdvanceTo(44);  // the chosen file is used without asking again
    EXPECT_EQ(f.saves, (std::vector<std::string>{"/tmp/auto.txt", "/tmp/auto.txt"}));
    EXPECT_EQ(test::AutosaveFileOf(f.battle), "/tmp/auto.txt");
    EXPECT_EQ(f.screen.CallsOf("ChooseAutosaveFile").size(), 3u);
}

TEST(Clock, AutosaveOffNeitherSavesNorMovesOn) {
    AutosaveFixture f(4);
    f.battle.Prefs.AutoSave = false;
    test::SetAutosaveFile(f.battle, "/tmp/auto.txt");
    f.AdvanceTo(37);
    // Switched off, the due phase stays at its initial 10. Once autosave is on again, phase 38 is
    // past it, and a single save moves it to 20.
    EXPECT_EQ(f.battle.State.Next_AutoSave, 10);
    EXPECT_TRUE(f.saves.empty());
    f.battle.Prefs.AutoSave = true;
    f.AdvanceTo(38);
    EXPECT_EQ(f.battle.State.Next_AutoSave, 20);
    EXPECT_EQ(f.saves.size(), 1u);
}

TEST(Clock, InterrupterActsFirstWithoutTheLostInitiativeDelay) {
    ClockFixture f;
    f.Add("A", 10);
    f.Add("Saver", 30);
    // Two lost initiatives would normally put Saver at 30 + 20 = 50. As the interrupter it acts at
    // its plain 30, ahead of A at 10, and the interrupter is cleared so that this happens once.
    f.battle.combatant(2).LostInits = 2;
    f.battle.State.Interrupter = 2;
    AdvanceClock(f.context);
    EXPECT_EQ(f.battle.State.Acting_Combatant, 2);
    EXPECT_EQ(f.battle.State.Phase, 30);
    EXPECT_EQ(f.battle.State.Interrupter, 0);
}

TEST(Clock, AnOutInterrupterIsPushedOnAndTheOrdinaryChoiceFollows) {
    ClockFixture f;
    f.Add("A", 10);
    f.Add("Out", 5, -3);
    f.battle.combatant(2).Delay = 20;
    f.battle.combatant(2).Stuns = 1;
    f.battle.combatant(2).LostInits = 2;
    f.battle.State.Interrupter = 2;
    f.dice.Add(InitiativeFor(2));
    AdvanceClock(f.context);
    EXPECT_EQ(f.battle.State.Acting_Combatant, 1);
    EXPECT_EQ(f.battle.State.Interrupter, 0);
    // The push uses the stored 5 without the 20 for lost initiatives, giving 17. That is behind A
    // at 10, so A acts, and the lost initiatives are cleared along with the stuns.
    EXPECT_EQ(f.battle.combatant(2).NextAction, 5 - 10 + 20 + 2);
    EXPECT_EQ(f.battle.combatant(2).Stuns, 0);
    EXPECT_EQ(f.battle.combatant(2).LostInits, 0);
}

TEST(Clock, NobodyAbleToActLetsTheUpkeepOrAnEventComeAndEnds) {
    {
        ClockFixture f(10);
        // Both combatants are out, at 0 and below 0. With nobody able to act there is no actor to
        // push them past, so the clock must settle on the upkeep at 50 rather than keep pushing.
        f.Add("Down", 12, 0);
        f.Add("Gone", 14, -5);
        f.battle.State.Interrupter = 1;
        AdvanceClock(f.context);  // no dice scripted: nobody is pushed on
        EXPECT_EQ(f.battle.State.Phase, 50);
        EXPECT_EQ(f.battle.State.Acting_Combatant, 0);
        EXPECT_EQ(f.battle.State.Interrupter, 0);
        EXPECT_EQ(f.battle.combatant(1).NextAction, 12);
    }
    {
        ClockFixture f(10);
        f.AddEvent(20, "reinforcements");
        AdvanceClock(f.context);
        EXPECT_EQ(f.battle.State.Acting_Combatant, -1);
        EXPECT_EQ(f.battle.State.Phase, 20);
    }
}

TEST(Clock, AnOutCombatantThatDoesNotMoveForwardIsPushedOnlyOnce) {
    ClockFixture f;
    f.Add("A", 30);
    f.Add("Out", 10, 0);  // Delay 0: -10 + a roll of 1 to 10 never carries it forward
    f.dice.Add(InitiativeFor(3));
    AdvanceClock(f.context);
    EXPECT_EQ(f.battle.State.Acting_Combatant, 1);
    // 10 - 10 + 0 + 3 = 3, which is still before A at 30. Pushing until C passes A would never end
    // here, so a push that gains nothing is the last.
    EXPECT_EQ(f.battle.combatant(2).NextAction, 3);
    EXPECT_EQ(f.dice.Used(), 1u);
}

TEST(Clock, AnOutCombatantMovingForwardIsPushedUntilItIsPastTheActor) {
    ClockFixture f;
    f.Add("A", 30);
    f.Add("Out", 10, 0);
    f.battle.combatant(2).Delay = 15;
    // Each push adds -10 + 15 + 1 = 6, so it takes four rolls to get from 10 past A at 30.
    f.dice.Add({InitiativeFor(1), InitiativeFor(1), InitiativeFor(1), InitiativeFor(1)});
    AdvanceClock(f.context);  // 10 -> 16 -> 22 -> 28 -> 34
    EXPECT_EQ(f.battle.State.Acting_Combatant, 1);
    EXPECT_EQ(f.battle.combatant(2).NextAction, 34);
    EXPECT_EQ(f.dice.Remaining(), 0u);
}

TEST(Clock, ARunningBattleNeverShowsANegativePhase) {
    ClockFixture f;
    f.Add("A", -4);
    AdvanceClock(f.context);
    // A is due at -4 but the phase stops at 0, since a negative phase means that no battle is
    // running.
    EXPECT_EQ(f.battle.State.Phase, 0);
    EXPECT_EQ(f.battle.State.Acting_Combatant, 1);
}

TEST(Clock, WithoutABattleOnlyEmptiesTheBattleBar) {
    ClockFixture f(-1);
    f.Add("A", 10);
    // Texts left over from an earlier action, which must be emptied even though the clock does not
    // move.
    f.battle.State.ActionText = "A";
    f.battle.State.WsText = "8";
    AdvanceClock(f.context);
    EXPECT_EQ(f.battle.State.Phase, -1);
    EXPECT_EQ(f.battle.State.Acting_Combatant, 0);
    EXPECT_EQ((std::tuple{f.battle.State.ActionText, ComputeBattleBarTexts(f.battle).status,
                          f.battle.State.WsText}),
              (std::tuple{std::string(), std::string(), std::string("0")}));
    EXPECT_TRUE(f.screen.calls.empty()) << "the clock only changes the battle; the command shows it";
}

}  // namespace
}  // namespace vesk
