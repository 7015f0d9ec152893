/*
 * Checks a combatant's move from the typed form to the log and the next action. The first tests
 * pin the cutoffs of the two classifiers; the table tests then run the Move command with a
 * scripted dialog and fixed dice, where the total of the roll picks the outcome and, for an
 * ordinary one, the share of the reach decides how much of the action is used up. The last tests
 * work on MoveForm alone: how it is filled from the combatant, what it stores back and which boxes
 * it refuses. Dice are consumed in order, the maneuver roll before any initiative.
 */
#include "actions/Movement.h"
#include "support/Fixture.h"
#include "support/LogRtf.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

using test::Fixture;

TEST(MoveClassification, EveryBoundaryOfTheTotal) {
    struct Case {
        // Fractions are possible because the pace enters the total times 30: a pace of 1.15 takes
        // off 34.5.
        double total;
        MoveOutcome outcome;
    };
    // The half points show that totals are compared as they are, not rounded first: 5.5 is still a
    // fumble though 6 is a failure, and 175.5 is already a critical success though 175 is
    // ordinary.
    for (const Case& c :
         {Case{-1000, MoveOutcome::ExtraordinaryFailure}, Case{-24.5, MoveOutcome::ExtraordinaryFailure},
          Case{-24, MoveOutcome::Fumble}, Case{5.5, MoveOutcome::Fumble}, Case{6, MoveOutcome::Failure},
          Case{15.5, MoveOutcome::Failure}, Case{16, MoveOutcome::Ordinary}, Case{175, MoveOutcome::Ordinary},
          Case{175.5, MoveOutcome::CriticalSuccess}, Case{176, MoveOutcome::CriticalSuccess},
          Case{250, MoveOutcome::CriticalSuccess}, Case{250.5, MoveOutcome::ExtraordinarySuccess},
          Case{251, MoveOutcome::ExtraordinarySuccess}})
        EXPECT_EQ(ClassifyMove(c.total), c.outcome) << c.total;
}

TEST(MoveClassification, ShareBoundaries) {
    struct Case {
        long long share;
        MoveShare kind;
    };
    // Half of the reach still counts as short and the full reach as ordinary, so 50 and 100 belong
    // to the lower kind and 51 and 101 start the next.
    for (const Case& c :
         {Case{0, MoveShare::Short}, Case{50, MoveShare::Short}, Case{51, MoveShare::Ordinary},
          Case{100, MoveShare::Ordinary}, Case{101, MoveShare::BeyondReach}})
        EXPECT_EQ(ClassifyShare(c.share), c.kind) << c.share;
}

// Orc acts at phase 20 with MV 50 and no penalties; the Elf waits at 30.
struct MoveFixture : Fixture {
    MoveFixture() {
        // With both preferences off, a short move makes just two screen calls, the dialog and the
        // refresh, which a test below compares as a complete list.
        battle.Prefs.AutoSave = false;
        battle.Prefs.AutoFetch = false;
        AddCombatant("Orc");
        AddCombatant("Elf");
        battle.combatant(1).MV = 50;
        battle.combatant(1).NextAction = 20;
        battle.combatant(2).NextAction = 30;
        battle.State.Phase = 20;
        // Acting_Combatant counts from 1 and SelectedIndex from 0, so the same number 1 means the
        // Orc here and the Elf on the next line.
        battle.State.Acting_Combatant = 1;
        battle.State.SelectedIndex = 1;  // the Elf is shown in the editor
    }
    // Plays the dialog: the given MN, pace and distance, then "Move".
    void Play(std::string mn, std::string pace, std::string distance, std::string separator = ".") {
        // Captures by value, since the dialog runs only after Play has returned. The MV box is not
        // set, so it keeps what the form took from the mover. Returning the result of Accept means
        // that a refused box ends the dialog without a move.
        screen.moveDialog = [=](MoveForm& form) {
            form.mn = mn;
            form.pace = pace;
            form.distance = distance;
            form.decimalSeparator = separator;
            return form.Accept();
        };
    }
};

struct OutcomeCase {
    int total;  // with roll 50 and pace 2 the MN box is total - 100
    std::string distance;
    std::string logged;
    std::string notice;  // "" for none
    int nextAction;      // after rescheduling with an initiative of 1, or unchanged
    int actorAfter;
};

class MoveOutcomes : public testing::TestWithParam<OutcomeCase> {};

TEST_P(MoveOutcomes, LogMessageAndRescheduling) {
    const OutcomeCase& c = GetParam();
    MoveFixture f;
    // The total is roll + MN + 110 - 30 x pace, here 50 + MN + 110 - 60 = MN + 100. A wanted total
    // of 16 therefore needs an MN of -84.
    f.Play(std::to_string(c.total - 100), "2", c.distance);
    f.dice.Add({50, 8});  // the maneuver roll, then an initiative of 1 if one is rolled

    Move(f.context);

    // The entry carries phase 20, when the move was made, even where the mover's next action now
    // lies later.
    EXPECT_EQ(f.battle.State.LogText.Text(), test::LogEntryStart(20) + c.logged);
    const auto notices = f.screen.CallsOf("Notice");
    if (c.notice.empty())
        EXPECT_TRUE(notices.empty());
    else
        EXPECT_EQ(notices, std::vector<std::string>{"Notice: " + c.notice + " [VESK]"});
    EXPECT_EQ(f.battle.combatant(1).NextAction, c.nextAction);
    EXPECT_EQ(f.battle.State.Acting_Combatant, c.actorAfter);
    EXPECT_EQ(f.screen.CallsOf("MoveDialog"), std::vector<std::string>{"MoveDialog: Move Orc"});
}

// The initiative of 1 puts the next action at 21. A fumble costs 5 phases more (26) and an
// extraordinary failure 10 more (31), which is past the Elf's 30, so only in that row does the
// turn pass to combatant 2. Both kinds of critical result leave the Orc at 20, free to act again.
INSTANTIATE_TEST_SUITE_P(
    Totals, MoveOutcomes,
    testing::Values(OutcomeCase{-25, "10", "Orc had an extraordinary failure trying to move.\\par ",
                                "Extraordinary failure!", 31, 2},
                    OutcomeCase{-24, "10", "Orc had a fumble trying to move.\\par ", "Fumble!", 26, 1},
                    OutcomeCase{5, "10", "Orc had a fumble trying to move.\\par ", "Fumble!", 26, 1},
                    OutcomeCase{6, "10", "Orc failed to move.\\par ", "Orc failed to move.", 21, 1},
                    OutcomeCase{15, "10", "Orc failed to move.\\par ", "Orc failed to move.", 21, 1},
                    // 16 reads 10 percent: reach 10, so 10 feet are exactly a whole action.
                    OutcomeCase{16, "10", "Orc moved 10'.\\par ", "", 21, 1},
                    // 175 reads 120 percent: reach 120, 100 feet are 83 percent of the action.
                    OutcomeCase{175, "100", "Orc moved 100'.\\par ", "", 21, 1},
                    OutcomeCase{176, "10", "Orc had a critical success moving.\\par ",
                                "Critical success, Orc can act now.", 20, 1},
                    OutcomeCase{250, "10", "Orc had a critical success moving.\\par ",
                                "Critical success, Orc can act now.", 20, 1},
                    OutcomeCase{251, "10", "Orc had an extraordinary success moving.\\par ",
                                "Extraordinary success, Orc can act now.", 20, 1}));

struct ShareCase {
    std::string distance;  // roll 50, MN 0, pace 2: 90 percent, reach 90
    std::string logged;
    std::string notice;
    int nextAction;
    std::string bonusPenalty;
};

class MoveShares : public testing::TestWithParam<ShareCase> {};

// Each row makes the same ordinary roll, so only the distance varies. The second die is there for
// rows that reschedule by initiative; short moves leave it unused.
TEST_P(MoveShares, ShareOfTheAction) {
    const ShareCase& c = GetParam();
    MoveFixture f;
    f.Play("0", "2", c.distance);
    f.dice.Add({50, 8});

    Move(f.context);

    EXPECT_EQ(f.battle.State.LogText.Text(), test::LogEntryStart(20) + c.logged);
    const auto notices = f.screen.CallsOf("Notice");
    if (c.notice.empty())
        EXPECT_TRUE(notices.empty());
    else
        EXPECT_EQ(notices, std::vector<std::string>{"Notice: " + c.notice + " [VESK]"});
    EXPECT_EQ(f.battle.combatant(1).NextAction, c.nextAction);
    EXPECT_EQ(f.battle.combatant(1).BonusPenalty, c.bonusPenalty);
}

INSTANTIATE_TEST_SUITE_P(
    Shares, MoveShares,
    testing::Values(ShareCase{"100", "Orc moved 90' (tried to move 100').\\par ",
                              "Orc can only move 90 this action.", 21, ""},
                    ShareCase{"91", "Orc moved 90' (tried to move 91').\\par ",
                              "Orc can only move 90 this action.", 21, ""},
                    ShareCase{"90", "Orc moved 90'.\\par ", "", 21, ""},
                    ShareCase{"46", "Orc moved 46'.\\par ", "", 21, ""},
                    ShareCase{"45",
                              "Orc moved 45' (pushed back 15 phases, will act at -50 on phase 35).\\par ", "",
                              35, "-50 1,"},
                    ShareCase{"10",
                              "Orc moved 10' (pushed back 3 phases, will act at -11 on phase 23).\\par ", "",
                              23, "-11 1,"},
                    ShareCase{"3", "Orc moved 3' (pushed back 0 phases, will act at -3 on phase 20).\\par ",
                              "", 20, "-3 1,"},
                    ShareCase{"0", "Orc moved 0' (pushed back 0 phases, will act at 0 on phase 20).\\par ",
                              "", 20, "0 1,"}));

TEST(Move, ShortMovePenalisesTheMoverAndKeepsTheListSelection) {
    MoveFixture f;
    f.Play("0", "2", "10");
    f.dice.Add(50);  // no initiative is rolled for a short move

    Move(f.context);

    // The single die is the maneuver roll, and it has been used up.
    EXPECT_EQ(f.dice.Remaining(), 0u);
    EXPECT_EQ(f.battle.combatant(1).BonusPenalty, "-11 1,") << "the penalty goes to the mover";
    EXPECT_EQ(f.battle.combatant(2).BonusPenalty, "");
    // The index 1 is the Elf's row while the Orc moves, so a command that selected the mover to
    // write its penalty would have to restore the selection.
    EXPECT_EQ(f.battle.State.SelectedIndex, 1) << "the editor stays on the combatant it showed";
    EXPECT_EQ(f.screen.calls, (std::vector<std::string>{"MoveDialog: Move Orc", "Refresh"}));
    EXPECT_EQ(f.battle.State.Acting_Combatant, 1);
    // The clock runs on to the Orc's new action at 20 + 3 = 23. That is still before the Elf's 30,
    // so the Orc remains the one acting.
    EXPECT_EQ(f.battle.State.Phase, 23);
}

TEST(Move, PaceWithTheSystemDecimalSeparator) {
    MoveFixture f;
    // 50 + 110 - 45 = 115 reads 100 percent: reach 50 x 1.5 = 75.
    f.Play("0", "1,5", "75", ",");
    f.dice.Add({50, 8});

    Move(f.context);

    EXPECT_EQ(f.battle.State.LogText.Text(), test::LogEntry(20, "Orc moved 75'."));
}

// Paces such as 1.1 have no exact binary fraction; a share, a reach or a total that lands exactly
// on a whole number must still read as that number.
TEST(Move, TypedPacesAreWorkedOutExactly) {
    struct Case {
        int mv;
        std::string mn;
        std::string pace;
        std::string distance;
        std::string logged;
    };
    // In each row a tiny binary error would change the logged text. A reach just above 55 would
    // turn 40 percent into 39, one just below 63 would log 62 feet, a total just under 6 would be
    // a fumble, and one just over 175 a critical success. In the last row the reach is 50 x 8.2 x
    // 1.2 = 492 feet, so 10 feet are 2 percent and 0.6 phases, which rounds down to 0.
    const Case cases[] = {
        // 50 + 110 - 33 = 127 reads 100 percent: a reach of 55 feet, so 22 feet are 40 percent.
        {50, "0", "1.1", "22", "Orc moved 22' (pushed back 12 phases, will act at -40 on phase 32).\\par "},
        // 50 - 20 + 110 - 21 = 119 reads 100 percent: a reach of 90 x 0.7 = 63 feet.
        {90, "-20", "0.7", "100", "Orc moved 63' (tried to move 100').\\par "},
        // 50 + 95 + 110 - 249 = 6: a failure, not a fumble.
        {50, "95", "8.3", "10", "Orc failed to move.\\par "},
        // 50 + 261 + 110 - 246 = 175: still an ordinary result (120 percent), not a critical success.
        {50, "261", "8.2", "10", "Orc moved 10' (pushed back 0 phases, will act at -2 on phase 20).\\par "},
    };
    for (const Case& c : cases) {
        MoveFixture f;
        f.battle.combatant(1).MV = static_cast<std::int16_t>(c.mv);
        f.Play(c.mn, c.pace, c.distance);
        f.dice.Add({50, 8});

        Move(f.context);

        EXPECT_EQ(f.battle.State.LogText.Text(), test::LogEntryStart(20) + c.logged) << c.pace;
    }
}

// No die is used either, so the maneuver roll must come after the dialog has been accepted.
TEST(Move, CancelChangesNothing) {
    MoveFixture f;
    f.screen.moveDialog = [](MoveForm&) { return false; };
    const Combatant before = f.battle.combatant(1);

    Move(f.context);

    EXPECT_EQ(f.battle.combatant(1), before);
    EXPECT_EQ(f.battle.State.LogText.Text(), "");
    EXPECT_EQ(f.dice.Used(), 0u);
}

// The form reads the combatant when it is constructed, so each change to the Orc needs a new form
// to show. One stun halves the MV of 15 to 7, and a no-parry stun on top brings it to 3, both
// rounded down.
TEST(MoveForm, PreparedFromTheMoverWithStunsAndPenalties) {
    Fixture f;
    f.AddCombatant("Orc", 5, 20);  // a quarter of the hit points: -30
    Combatant& orc = f.battle.combatant(1);
    orc.MV = 15;
    orc.MN = 15;
    orc.Penalty = -10;
    orc.MustParry = "-20 2,-5 1,";

    orc.Stuns = 1;
    EXPECT_EQ(MoveForm(f.context, 1).mv, "7");
    orc.StunNoParries = 1;
    EXPECT_EQ(MoveForm(f.context, 1).mv, "3");
    orc.Stuns = orc.StunNoParries = 0;
    MoveForm form(f.context, 1);
    EXPECT_EQ(form.mv, "15");
    // 15 - 10 - 20 - 30 = -45: the MN, the penalty, the first must-parry entry and the hit-point
    // penalty. The second entry, -5, does not count yet.
    EXPECT_EQ(form.mn, "-45");
    EXPECT_EQ(form.Caption(), "Move Orc");

    orc.CurHp = -3;  // out: no hit-point penalty counts
    EXPECT_EQ(MoveForm(f.context, 1).mn, "-15");

    // Activating fills in the starting pace and distance but leaves the boxes taken from the
    // combatant alone.
    form.Activate();
    EXPECT_EQ(form.pace, "2");
    EXPECT_EQ(form.distance, "10");
    EXPECT_EQ(form.mv, "15");
}

TEST(MoveForm, SaveChangesStoresTheTwoCombatantBoxes) {
    Fixture f;
    f.AddCombatant("Orc", 5, 20);
    Combatant& orc = f.battle.combatant(1);
    orc.MV = 15;
    orc.Stuns = 1;
    orc.MN = 5;
    MoveForm form(f.context, 1);
    // What gets stored is the adjusted content of the boxes, not the original values: 15 halved by
    // the stun is 7, and 5 - 30 for a quarter of the hit points is -25.
    form.SaveChanges();
    EXPECT_EQ(orc.MV, 7);
    EXPECT_EQ(orc.MN, -25);
    EXPECT_EQ(f.screen.refreshes, 1) << "the editor behind the dialog shows what was stored";
    // Storing is more lenient than accepting the move: an empty MV box is stored as 0, though
    // Accept refuses it, and 12.5 loses its fraction.
    form.mv = "";
    form.mn = "12.5";
    form.SaveChanges();
    EXPECT_EQ(orc.MV, 0);
    EXPECT_EQ(orc.MN, 12);
}

TEST(MoveForm, RefusesBoxesThatCannotBeResolvedAndNamesTheBox) {
    struct Case {
        const char* mv;
        const char* mn;
        const char* pace;
        const char* distance;
        const char* separator;
        const char* box;  // nullptr when the move can be resolved
    };
    // Besides empty and malformed boxes, the rows cover values that parse but cannot be used: an
    // MV or pace of zero, and 40000 either way, which does not fit in 16 bits. A distance of 0 is
    // accepted. The pace may start or end with the separator but needs a digit, and "1,5" passes
    // only when the comma is the separator.
    const Case cases[] = {
        {"50", "0", "2", "10", ".", nullptr},   {"50", "-20", "1.5", "0", ".", nullptr},
        {"50", "+5", ".5", "10", ".", nullptr}, {"50", "0", "1,5", "10", ",", nullptr},
        {"50", "0", "3.", "10", ".", nullptr},  {"", "0", "2", "10", ".", "MV"},
        {"0", "0", "2", "10", ".", "MV"},       {"40000", "0", "2", "10", ".", "MV"},
        {"50", "", "2", "10", ".", "MN"},       {"50", "-", "2", "10", ".", "MN"},
        {"50", "+-5", "2", "10", ".", "MN"},    {"50", "5-3", "2", "10", ".", "MN"},
        {"50", "-40000", "2", "10", ".", "MN"}, {"50", "0", "", "10", ".", "Pace"},
        {"50", "0", ".", "10", ".", "Pace"},    {"50", "0", "1.5.2", "10", ".", "Pace"},
        {"50", "0", "0", "10", ".", "Pace"},    {"50", "0", "0.0", "10", ".", "Pace"},
        {"50", "0", "1,5", "10", ".", "Pace"},  {"50", "0", "1e3", "10", ".", "Pace"},
        {"50", "0", "2", "", ".", "Distance"},  {"50", "0", "2", "1e3", ".", "Distance"},
    };
    for (const Case& c : cases) {
        // A new fixture for each row keeps the recorded messages apart, so the count below belongs
        // to this row alone.
        Fixture f;
        f.AddCombatant("Orc");
        MoveForm form(f.context, 1);
        form.mv = c.mv;
        form.mn = c.mn;
        form.pace = c.pace;
        form.distance = c.distance;
        form.decimalSeparator = c.separator;
        const bool accepted = form.Accept();
        const auto messages = f.screen.CallsOf("RuleBroken");
        const std::string where = std::string(c.mv) + "|" + c.mn + "|" + c.pace + "|" + c.distance;
        if (c.box == nullptr) {
            EXPECT_TRUE(accepted) << where;
            EXPECT_TRUE(messages.empty()) << where;
        } else {
            EXPECT_FALSE(accepted) << where;
            // Exactly one message is expected for the one bad box, and the assertion stops the
            // test before messages[0] could be read from an empty list.
            ASSERT_EQ(messages.size(), 1u) << where;
            EXPECT_NE(messages[0].find(std::string(c.box) + " box"), std::string::npos) << messages[0];
            EXPECT_NE(messages[0].find("[VESK]"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace vesk
