/*
 * Checks what the three turn commands Take, SaveAction and Nothing do to the log, the acting
 * combatant and the clock. A table of cases runs each command on a fresh battle and compares one
 * log entry, the new NextAction and the counters that may change. The later tests put an event,
 * the zero row or an unusable row in the acting place, where Take removes the event or just
 * advances and the other two leave the battle alone. Rolls and answers to prompts are queued
 * beforehand, so they must be in place before the command runs.
 */
#include "actions/TakeSaveNothing.h"
#include "support/LogRtf.h"

#include "support/Fixture.h"
#include "support/Rolls.h"

#include <gtest/gtest.h>

#include <functional>

namespace vesk {
namespace {

using test::Fixture;
using test::InitiativeFor;

// One combatant acting at phase 12 (another waits at 40) with the WS box as the clock left it.
struct ActingFixture : Fixture {
    ActingFixture() {
        battle.State.Phase = 12;
        battle.Prefs.AutoSave = false;
        const int row = AddCombatant("Fred");
        // Due exactly at the current phase. The other combatant's 40 lies beyond the highest
        // result in the table, 26, so Fred is next again in each case.
        battle.combatant(row).NextAction = 12;
        battle.combatant(row).Delay = 3;
        AddCombatant("Wait");
        battle.combatant(2).NextAction = 40;
        battle.State.Acting_Combatant = row;
        // The single roll for rescheduling: with no cost the next action is 12 + 3 + 4 = 19.
        dice.Add(InitiativeFor(4));
    }
    Combatant& fred() { return battle.combatant(1); }
    // The entry carries phase 12, the phase the action was taken in, even though the clock has
    // moved on by the time the log is read.
    std::string Entry(const std::string& body) const { return test::LogEntryStart(12) + body; }
};

TEST(TakeSaveNothing, EachCaseLogsItsBodyAndReschedulesWithItsCost) {
    struct Case {
        const char* what;
        std::function<void(ActingFixture&)> setUp;
        void (*command)(Context&);
        const char* body;
        int wantNextAction;  // old 12 + cost + Delay 3 + roll 4
        int wantWs, wantSaves, wantStuns, wantNoParries;
        const char* wantMustParry;
    };
    // WS 9 differs from the box's 0 on purpose. A stun action leaves WS at 9 and does not charge
    // it (19, not 28), uses up one stun, and keeps the MustParry list.
    const auto stunned = [](ActingFixture& f) {
        f.fred().Stuns = 1;
        f.fred().WS = 9;
        f.fred().MustParry = "-10 2,";
        f.battle.State.WsText = "0";
    };
    // Both counters are set to show which is spent first: StunNoParries drops from 2 to 1 while
    // Stuns stays 1.
    const auto stunnedNoParry = [](ActingFixture& f) {
        f.fred().StunNoParries = 2;
        f.fred().Stuns = 1;
        f.fred().WS = 9;
        f.battle.State.WsText = "0";
    };
    // Builds a set-up step that queues one answer for the prompt and a WS cost of 7, giving 12 + 7
    // + 3 + 4 = 26. The returned lambda keeps just the pointer, so the text must outlive it, as
    // the string literals here do.
    const auto typed = [](const char* text) {
        return [text](ActingFixture& f) {
            f.battle.State.WsText = "7";
            f.screen.inputAnswers.push_back(std::string(text));
        };
    };
    const std::vector<Case> cases = {
        {"take with a typed action", typed("opened the door"), Take, "Fred opened the door.\\par ", 26, 7, 0,
         0, 0, ""},
        {"typed text is kept as typed", typed("ran away."), Take, "Fred ran away..\\par ", 26, 7, 0, 0, 0,
         ""},
        {"typed text is escaped", typed("said {hi}"), Take, "Fred said \\{hi\\}.\\par ", 26, 7, 0, 0, 0, ""},
        {"an empty answer is the default text", typed(""), Take, "Fred took an action.\\par ", 26, 7, 0, 0, 0,
         ""},
        {"cancel is the default text",
         [](ActingFixture& f) {
             // An answer without a value stands for a cancelled prompt; the action is still taken
             // and still costs 7.
             f.battle.State.WsText = "7";
             f.screen.inputAnswers.push_back(std::nullopt);
         },
         Take, "Fred took an action.\\par ", 26, 7, 0, 0, 0, ""},
        {"without the prompt nothing is asked",
         [](ActingFixture& f) {
             f.battle.Prefs.PromptForLogActions = false;
             // A negative cost brings the next action forward: 12 - 3 + 3 + 4 = 16.
             f.battle.State.WsText = "-3";
         },
         Take, "Fred took an action.\\par ", 16, -3, 0, 0, 0, ""},
        {"an empty WS box costs nothing",
         [](ActingFixture& f) {
             f.battle.Prefs.PromptForLogActions = false;
             // A WS left from before must be overwritten: the empty box stores 0 and adds nothing,
             // so the result is 19 rather than 24.
             f.fred().WS = 5;
             f.battle.State.WsText = "";
         },
         Take, "Fred took an action.\\par ", 19, 0, 0, 0, 0, ""},
        {"take on a stun", stunned, Take, "Fred took a stun action.\\par ", 19, 9, 0, 0, 0, "-10 2,"},
        {"take on a no-parry stun", stunnedNoParry, Take, "Fred took a stun/no-parry action.\\par ", 19, 9, 0,
         1, 1, ""},
        {"take on a negative stun is still a stun",
         [](ActingFixture& f) {
             // Take accepts -1 as a stun but does not count it down, so it is still -1 afterwards.
             f.fred().Stuns = -1;
             f.battle.State.WsText = "0";
         },
         Take, "Fred took a stun action.\\par ", 19, 0, 0, -1, 0, ""},
        {"save", [](ActingFixture& f) { f.fred().Saves = 2; }, SaveAction, "Fred saved an action.\\par ", 19,
         0, 3, 0, 0, ""},
        {"nothing", [](ActingFixture& f) { f.fred().MustParry = "-10 2,"; }, Nothing,
         "Fred did nothing.\\par ", 9, 0, 0, 0, 0, "-10 2,"},
        {"nothing on a stun", stunned, Nothing, "Fred did nothing on a stun action.\\par ", 19, 9, 0, 0, 0,
         "-10 2,"},
        {"nothing on a no-parry stun", stunnedNoParry, Nothing,
         "Fred did nothing on a stun/no-parry action.\\par ", 19, 9, 0, 1, 1, ""},
        {"nothing on a negative stun is free",
         [](ActingFixture& f) {
             // Unlike Take, Nothing does not treat -1 as a stun. It gets the same result as plain
             // nothing, a cost of -10: 12 - 10 + 3 + 4 = 9.
             f.fred().Stuns = -1;
             f.fred().MustParry = "-10 2,";
         },
         Nothing, "Fred did nothing.\\par ", 9, 0, 0, -1, 0, "-10 2,"},
    };
    for (const Case& k : cases) {
        ActingFixture f;
        k.setUp(f);
        k.command(f.context);
        // Compares the whole log, so a second entry would fail as well as a wrong one.
        EXPECT_EQ(f.battle.State.LogText.Text(), f.Entry(k.body)) << k.what;
        EXPECT_EQ(f.fred().NextAction, k.wantNextAction) << k.what;
        EXPECT_EQ(f.fred().WS, k.wantWs) << k.what;
        EXPECT_EQ(f.fred().Saves, k.wantSaves) << k.what;
        EXPECT_EQ(f.fred().Stuns, k.wantStuns) << k.what;
        EXPECT_EQ(f.fred().StunNoParries, k.wantNoParries) << k.what;
        EXPECT_EQ(f.fred().MustParry, k.wantMustParry) << k.what;
        // A queued answer left over would mean the prompt was never shown.
        EXPECT_TRUE(f.screen.inputAnswers.empty()) << k.what;
        EXPECT_EQ(f.dice.Remaining(), 0u) << k.what;
        // The clock has moved on to whoever is next (it names them), and the window shows it once.
        EXPECT_EQ(f.battle.State.ActionText, f.fred().Name) << k.what;
        EXPECT_EQ(f.screen.calls.back(), "Refresh") << k.what;
        EXPECT_EQ(f.screen.refreshes, 1) << k.what;
    }
}

TEST(TakeSaveNothing, ThePromptHasItsTextAndTitle) {
    ActingFixture f;
    f.screen.inputAnswers.push_back(std::string("ducked"));
    Take(f.context);
    EXPECT_EQ(
        f.screen.CallsOf("InputBox"),
        std::vector<std::string>{"InputBox: Action taken (e.g., 'opened the door'): [VESK] default ''"});
}

// A negative acting number names an event row, so -2 is the second event. A full stop is added
// only when the text lacks one: "Help arrives." stays as it is, while a combatant's typed "ran
// away." gets a second.
TEST(TakeSaveNothing, TakeOnAnEventLogsAndRemovesExactlyThatEvent) {
    const struct {
        const char* text;
        const char* body;
    } cases[] = {{"The bridge falls", "The bridge falls.\\par "},
                 {"Help arrives.", "Help arrives.\\par "},
                 {"", ".\\par "},
                 {"C:\\gate {east}", "C:\\\\gate \\{east\\}.\\par "}};
    for (const auto& k : cases) {
        Fixture f;
        f.battle.State.Phase = 30;
        f.battle.Prefs.AutoSave = false;
        f.AddCombatant("A");
        f.battle.combatant(1).NextAction = 45;
        f.AddEvent(10, "before");
        f.AddEvent(30, k.text);
        // Shares phase 30 with the acting event, so removing by phase instead of by row would lose
        // it too.
        f.AddEvent(30, "after");
        f.battle.State.Acting_Combatant = -2;
        f.battle.State.ActionText = k.text;
        Take(f.context);
        EXPECT_EQ(f.battle.State.LogText.Text(), std::string(test::LogEntryStart(30)) + k.body) << k.text;
        // The later event must have closed the gap, moving from row 3 to row 2.
        ASSERT_EQ(f.battle.EventCount, 2);
        EXPECT_EQ(f.battle.event(1).Description, "before");
        EXPECT_EQ(f.battle.event(2).Description, "after");
        EXPECT_EQ(f.battle.combatant(1).NextAction, 45);  // no combatant is touched
        // The clock has chosen again: the overdue event at 10, the highest row of the earliest phase.
        EXPECT_EQ(f.battle.State.Acting_Combatant, -1);
        // An event is not rescheduled, so no initiative is rolled.
        EXPECT_EQ(f.dice.Used(), 0u);
    }
}

TEST(TakeSaveNothing, TakeOnTheUpkeepOrTheOpeningActionOnlyAdvances) {
    for (int phase : {0, 50}) {
        Fixture f;
        f.battle.State.Phase = phase;
        f.battle.State.Last_Bleeding_Phase = phase;
        f.battle.Prefs.AutoSave = false;
        f.AddCombatant("A");
        f.battle.combatant(1).NextAction = static_cast<std::int16_t>(phase + 7);
        f.battle.State.Acting_Combatant = 0;
        // Must be ignored: with no combatant acting, the 9 may not end up in anyone's WS.
        f.battle.State.WsText = "9";
        Take(f.context);
        EXPECT_EQ(f.battle.State.LogText.Text(), "") << phase;
        EXPECT_EQ(f.battle.combatant(1).WS, 0) << phase;
        EXPECT_EQ(f.battle.State.Acting_Combatant, 1) << phase;
        // The clock jumps straight to the combatant's phase: 0 goes to 7 and 50 to 57.
        EXPECT_EQ(f.battle.State.Phase, phase + 7) << phase;
    }
}

TEST(TakeSaveNothing, SaveAndNothingNeedAnActingCombatant) {
    for (void (*command)(Context&) : {SaveAction, Nothing}) {
        // Nobody, an event row, and a row past the single combatant.
        for (int acting : {0, -1, 3}) {
            Fixture f;
            f.battle.State.Phase = 20;
            f.AddCombatant("A");
            f.AddEvent(20, "e");
            f.battle.State.Acting_Combatant = acting;
            // A full copy taken just before the command, so a change to any compared field of the
            // combatant shows.
            const Battle before = f.battle;
            command(f.context);
            EXPECT_EQ(f.battle.State.LogText.Text(), "") << acting;
            EXPECT_EQ(f.battle.combatant(1), before.combatant(1)) << acting;
            // The clock must not choose again either, so the acting number stays even when it fits
            // no row.
            EXPECT_EQ(f.battle.State.Acting_Combatant, acting) << acting;
        }
    }
}

}  // namespace
}  // namespace vesk
