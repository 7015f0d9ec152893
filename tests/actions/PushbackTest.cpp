/*
 * Checks how Pushback turns a typed answer into a later NextAction, a log entry and, where due, a
 * change of actor. ActingFixture supplies the same two-combatant battle to a table of answers and
 * to one test that compares the whole combatant. The dialog's answer is queued on f.screen before
 * Pushback runs.
 */
#include "actions/Pushback.h"
#include "support/Fixture.h"
#include "support/LogRtf.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

using test::Fixture;

// Orc acts in phase 20 and Elf is due at 23. A pushback of 2 leaves Orc first at 22, while one of
// 4 puts him at 24 and hands the turn to Elf.
struct ActingFixture : Fixture {
    ActingFixture() {
        battle.Prefs.AutoSave = false;
        AddCombatant("Orc");
        AddCombatant("Elf");
        battle.combatant(1).NextAction = 20;
        battle.combatant(2).NextAction = 23;
        battle.State.Phase = 20;
        battle.State.Acting_Combatant = 1;
    }
};

struct PushbackCase {
    // No answer and an empty text are separate inputs with the same result: no log entry and
    // NextAction still 20.
    std::optional<std::string> answer;
    std::string logged;  // "" for no entry
    int nextAction;
    int actorAfter;
};

class PushbackAnswers : public testing::TestWithParam<PushbackCase> {};

TEST_P(PushbackAnswers, LogAndNextAction) {
    ActingFixture f;
    f.screen.inputAnswers = {GetParam().answer};

    Pushback(f.context);

    EXPECT_EQ(f.screen.CallsOf("InputBox"),
              std::vector<std::string>{"InputBox: Pushback [VESK] default '5'"});
    // The entry carries phase 20, when the pushback was made, even in the cases where the turn
    // then passes to Elf at 23.
    const std::string expectedLog =
        GetParam().logged.empty() ? "" : test::LogEntryStart(20) + GetParam().logged;
    EXPECT_EQ(f.battle.State.LogText.Text(), expectedLog);
    EXPECT_EQ(f.battle.combatant(1).NextAction, GetParam().nextAction);
    EXPECT_EQ(f.battle.State.Acting_Combatant, GetParam().actorAfter);
    EXPECT_EQ(f.dice.Used(), 0u);  // no initiative is rolled
}

// Halves round to the even number: 2.5 gives 2 and 3.5 gives 4. Text that is no number counts as 0
// but is still logged. 99999 is cut to 32767, and so is the sum, which would otherwise be 32787.
INSTANTIATE_TEST_SUITE_P(Phrases, PushbackAnswers,
                         testing::Values(PushbackCase{"5", "Orc pushed back 5 phases.\\par ", 25, 2},
                                         PushbackCase{"1", "Orc pushed back 1 phase.\\par ", 21, 1},
                                         PushbackCase{"-1", "Orc pushed back -1 phases.\\par ", 19, 1},
                                         PushbackCase{"0", "Orc pushed back 0 phases.\\par ", 20, 1},
                                         PushbackCase{"soon", "Orc pushed back 0 phases.\\par ", 20, 1},
                                         PushbackCase{"2.5", "Orc pushed back 2 phases.\\par ", 22, 1},
                                         PushbackCase{"3.5", "Orc pushed back 4 phases.\\par ", 24, 2},
                                         PushbackCase{"99999", "Orc pushed back 32767 phases.\\par ", 32767,
                                                      2},
                                         PushbackCase{"", "", 20, 1}, PushbackCase{std::nullopt, "", 20, 1}));

TEST(Pushback, TouchesOnlyNextActionAndEscapesTheName) {
    ActingFixture f;
    Combatant& orc = f.battle.combatant(1);
    orc.Name = "Orc {chief}";
    orc.Stuns = 1;
    orc.LostInits = 2;
    orc.BonusPenalty = "-10 2,";
    orc.Delay = 4;
    // Copied after the fields are set, so the comparison catches a change to any of them; only
    // NextAction may differ, 20 + 7 = 27.
    Combatant expected = orc;
    expected.NextAction = 27;
    f.screen.inputAnswers = {std::string("7")};

    Pushback(f.context);

    EXPECT_EQ(orc, expected);
    // Braces delimit groups in RTF, so an unescaped name would break the log's markup.
    EXPECT_EQ(f.battle.State.LogText.Text(), test::LogEntry(20, "Orc \\{chief\\} pushed back 7 phases."));
    EXPECT_EQ(f.screen.refreshes, 1);
}

}  // namespace
}  // namespace vesk
