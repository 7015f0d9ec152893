/*
 * Checks the functions behind the combatant editor: typed text and list choices go into the
 * selected combatant's record and are read back as text or a list index. Tests build a Fixture,
 * set State.SelectedIndex and call a function with the fixture's context; the fake screen records
 * what it was asked to do as strings. SelectedIndex counts from 0 while combatant(row) counts from
 * 1, so index 1 means row 2. The write functions for fields tell by their result whether anything
 * was stored, and the rate and name checks return false and leave a RuleBroken call when they
 * refuse a text.
 */
#include "actions/Editor.h"
#include "support/Fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vesk {
namespace {

TEST(Editor, WritesTypedNumbersRoundedAndClampedIntoTheSelectedRow) {
    struct Case {
        EditorField field;
        const char* text;
        // A pointer to member lets one table cover many fields: it picks the field of row 2 that
        // is compared after the write.
        std::int16_t Combatant::*member;
        int expected;
    };
    // Halves go to the even neighbour, so "2.5" gives 2 and "3.5" gives 4. Values beyond 16 bits
    // stop at the limits, 32767 and -32768, instead of wrapping. Only the leading number counts
    // ("12abc" is 12), and empty text or a lone "-" is 0.
    const Case cases[] = {
        {EditorField::Bleed, "-", &Combatant::Bleed, 0},
        {EditorField::Bleed, "-3", &Combatant::Bleed, -3},
        {EditorField::Penalty, "+7", &Combatant::Penalty, 7},
        {EditorField::Penalty, "-", &Combatant::Penalty, 0},
        {EditorField::NextAction, "2.5", &Combatant::NextAction, 2},
        {EditorField::NextAction, "3.5", &Combatant::NextAction, 4},
        {EditorField::Heal, "150", &Combatant::Heal, 150},
        {EditorField::OptHp, "", &Combatant::OptHp, 0},
        {EditorField::DB, "12abc", &Combatant::DB, 12},
        {EditorField::MV, "99999", &Combatant::MV, 32767},
        {EditorField::MN, "-99999", &Combatant::MN, -32768},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        test::Fixture f;
        f.AddCombatant("A");
        f.AddCombatant("B");
        f.battle.State.SelectedIndex = 1;
        // This is a copy, not a reference, so the last check compares row 1 with its state before
        // the write.
        const Combatant first = f.battle.combatant(1);
        EXPECT_TRUE(WriteFieldText(f.context, c.field, c.text));
        EXPECT_EQ(f.battle.combatant(2).*c.member, c.expected);
        EXPECT_EQ(f.battle.combatant(1), first) << "only the selected row is written";
    }
}

TEST(Editor, WritesNothingWhileLoadingOrWithoutSelection) {
    test::Fixture f;
    f.AddCombatant("A");
    const Combatant before = f.battle.combatant(1);
    f.battle.State.SelectedIndex = 0;
    // The selection is valid here, so the loading flag alone has to cause the refusal.
    f.battle.State.LoadingFields = true;
    EXPECT_FALSE(WriteFieldText(f.context, EditorField::Name, "X"));
    EXPECT_FALSE(WriteFieldChoice(f.context, EditorField::AT, 5));
    f.battle.State.LoadingFields = false;
    f.battle.State.SelectedIndex = -1;
    EXPECT_FALSE(WriteFieldText(f.context, EditorField::Stuns, "4"));
    f.battle.State.SelectedIndex = 1;  // beyond the table
    EXPECT_FALSE(WriteFieldText(f.context, EditorField::Stuns, "4"));
    EXPECT_EQ(f.battle.combatant(1), before);
    // Row 2 is just past the single combatant and must still equal a default record: an index one
    // too high may not leave data in an unused row.
    EXPECT_EQ(f.battle.combatant(2), Combatant{});
}

// The WS box is the battle's: what the game master types is what the actions read. A greyed box
// (nobody acts, or a stunned actor) takes nothing.
TEST(Editor, TheWsBoxIsWrittenBackAsTyped) {
    test::Fixture f;
    const int orc = f.AddCombatant("Orc");
    WriteWsText(f.context, "7");
    EXPECT_EQ(f.battle.State.WsText, "") << "no battle";
    f.battle.State.Phase = 4;
    f.battle.State.Acting_Combatant = static_cast<std::int16_t>(orc);
    // Phase and actor are already set, so the stun is the only thing left that can block the box.
    f.battle.combatant(orc).StunNoParries = 1;
    WriteWsText(f.context, "7");
    EXPECT_EQ(f.battle.State.WsText, "") << "a stunned actor";
    f.battle.combatant(orc).StunNoParries = 0;
    // The text is kept as typed, not turned into 0 as a number field would do, so a half-typed
    // negative number stays in the box.
    WriteWsText(f.context, "-");
    EXPECT_EQ(f.battle.State.WsText, "-");
    WriteWsText(f.context, "12");
    EXPECT_EQ(f.battle.State.WsText, "12");
    f.battle.State.LoadingFields = true;
    WriteWsText(f.context, "3");
    EXPECT_EQ(f.battle.State.WsText, "12") << "showing the battle writes nothing back";
}

TEST(Editor, ChoicesMapToTheRecord) {
    test::Fixture f;
    f.AddCombatant("A");
    f.battle.State.SelectedIndex = 0;
    Combatant& a = f.battle.combatant(1);
    // AT is stored one higher than its list index: choice 0 is AT 1 and choice 19 is AT 20. Saves
    // and ParryAt store the index unchanged.
    WriteFieldChoice(f.context, EditorField::AT, 0);
    EXPECT_EQ(a.AT, 1);
    WriteFieldChoice(f.context, EditorField::AT, 19);
    EXPECT_EQ(a.AT, 20);
    WriteFieldChoice(f.context, EditorField::Saves, 3);
    EXPECT_EQ(a.Saves, 3);
    WriteFieldChoice(f.context, EditorField::ParryAt, 2);
    EXPECT_EQ(a.ParryAt, 2);
    EXPECT_EQ(FieldChoice(a, EditorField::AT), 19);
    // Reading back subtracts the same 1, so AT 0 gives -1, an index that matches no list entry.
    a.AT = 0;
    EXPECT_EQ(FieldChoice(a, EditorField::AT), -1) << "AT 0 shows no entry";
}

TEST(Editor, ShowsThePenaltyWithItsSign) {
    Combatant c;
    const std::pair<int, const char*> cases[] = {{5, "+5"}, {-5, "-5"}, {0, "0"}};
    for (const auto& [penalty, text] : cases) {
        c.Penalty = static_cast<std::int16_t>(penalty);
        EXPECT_EQ(FieldText(c, EditorField::Penalty), text);
    }
    c.DB = 5;
    EXPECT_EQ(FieldText(c, EditorField::DB), "5") << "only the penalty carries a plus";
}

TEST(Editor, KeyFiltersAcceptDigitsEditingKeysAndLeadingSigns) {
    struct Case {
        int key;
        int caret;
        bool digit;
        bool signedBox;
    };
    // A sign passes only the signed filter, and only at caret 0: '-' is taken at 0 and refused at
    // 1. The digit filter gets no caret and refuses signs everywhere.
    const Case cases[] = {
        {'0', 3, true, true},   {'9', 0, true, true},   {8, 2, true, true},     {127, 1, true, true},
        {'-', 0, false, true},  {'+', 0, false, true},  {'-', 1, false, false}, {'+', 2, false, false},
        {'a', 0, false, false}, {'.', 1, false, false}, {' ', 0, false, false}, {1, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(AcceptDigitKey(c.key), c.digit);
        EXPECT_EQ(AcceptSignedKey(c.key, c.caret), c.signedBox);
    }
}

TEST(Editor, RefusedKeysBeepAndBecomeZero) {
    test::Fixture f;
    EXPECT_EQ(FilterDigitKey(f.screen, '7'), '7');
    EXPECT_EQ(FilterSignedKey(f.screen, '-', 0), '-');
    // Checked before the refusals, because the screen keeps collecting calls; the count of 2 below
    // then belongs to the two refused keys.
    EXPECT_TRUE(f.screen.CallsOf("Beep").empty());
    EXPECT_EQ(FilterDigitKey(f.screen, '-'), 0);
    EXPECT_EQ(FilterSignedKey(f.screen, '-', 1), 0);
    EXPECT_EQ(f.screen.CallsOf("Beep").size(), 2u);
}

TEST(Editor, HpBarRangeFollowsTheTwoBoxes) {
    struct Case {
        const char* cur;
        const char* opt;
        int maximum;
        int value;
    };
    // The maximum is the largest of both numbers and 1, so the range is never empty, and a
    // negative current value shows as 0. "-5" of "30" gives 0 of 30, "40" of "30" gives 40 of 40,
    // and "1.5" is rounded to 2 first.
    const Case cases[] = {
        {"-5", "30", 30, 0}, {"40", "30", 40, 40}, {"1", "0", 1, 1},
        {"0", "", 1, 0},     {"12", "20", 20, 12}, {"1.5", "1", 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cur) + " of " + c.opt);
        const HpBar bar = HpBarFor(c.cur, c.opt);
        EXPECT_EQ(bar.maximum, c.maximum);
        EXPECT_EQ(bar.value, c.value);
    }
}

TEST(Editor, HpPenaltyLabel) {
    test::Fixture f;
    const int row = f.AddCombatant("A", -5, 30);
    EXPECT_EQ(HpPenaltyText(f.battle, row), "Out");
    f.battle.combatant(row).CurHp = 0;
    EXPECT_EQ(HpPenaltyText(f.battle, row), "-30") << "0 hit points is not out";
    f.battle.combatant(row).CurHp = 30;
    EXPECT_EQ(HpPenaltyText(f.battle, row), "");
}

TEST(Editor, RateChecksWarnOutsideZeroToHundred) {
    struct Case {
        const char* text;
        bool ok;
    };
    const Case cases[] = {{"0", true},    {"100", true}, {"", true},
                          {"101", false}, {"-1", false}, {"150", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        test::Fixture f;
        EXPECT_EQ(CheckHealRate(f.context, c.text), c.ok);
        EXPECT_EQ(CheckClotRate(f.context, c.text), c.ok);
        // Both checks report to the same screen, so a bad text leaves exactly two messages, heal
        // before clot, and a good one leaves none.
        const std::vector<std::string> expected =
            c.ok ? std::vector<std::string>{}
                 : std::vector<std::string>{"RuleBroken: Heal rates should range from 0 to 100. [VESK]",
                                            "RuleBroken: Clot rates should range from 0 to 100. [VESK]"};
        EXPECT_EQ(f.screen.CallsOf("RuleBroken"), expected);
    }
}

TEST(Editor, NameCheckFindsOtherRowsOnly) {
    test::Fixture f;
    f.AddCombatant("Orc");
    EXPECT_TRUE(CheckNameUnique(f.context, "Orc")) << "a single combatant is never checked";
    f.AddCombatant("Troll");
    // Index 1 is the Troll in row 2. Its own row has to be skipped, or leaving the name unchanged
    // would count as a duplicate.
    f.battle.State.SelectedIndex = 1;
    EXPECT_TRUE(CheckNameUnique(f.context, "Troll")) << "its own name";
    EXPECT_TRUE(CheckNameUnique(f.context, "orc")) << "case matters";
    EXPECT_FALSE(CheckNameUnique(f.context, "Orc"));
    EXPECT_EQ(f.screen.CallsOf("RuleBroken"),
              std::vector<std::string>{"RuleBroken: Duplicate combatant name Orc not allowed. [VESK]"});
}

}  // namespace
}  // namespace vesk
