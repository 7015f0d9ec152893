/*
 * Checks how a combatant's timed bonus/penalty and must-parry entries are shown, added, edited and
 * removed. A list is stored as one string of "amount rounds," entries in rising order of amount,
 * such as "-5 1,10 3,"; EffectLines turns it into lines like "+10 (3 rnds)" and StoreEffectLines
 * turns lines back into the string. EditEffectLines merges and orders without a screen, while the
 * Add, Edit and Remove commands work on the selected combatant's stored list. The texts for adding
 * and editing come from a dialog whose answers the tests queue in bonusPenaltyAnswers, where
 * nullopt means cancel.
 */
#include "actions/EffectEditing.h"
#include "support/Fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vesk {
namespace {

TEST(EffectEditing, AddsToTheSelectedCombatantOnly) {
    test::Fixture f;
    f.AddCombatant("A");
    f.AddCombatant("B");
    f.battle.State.SelectedIndex = 1;
    // The answers are used up in order. The first two share the amount 10, so their 3 and 2 rounds
    // merge into "10 5,"; the third goes to the other list and must not mix with them.
    f.screen.bonusPenaltyAnswers = {EffectEntryTexts{"10", "3"}, EffectEntryTexts{"10", "2"},
                                    EffectEntryTexts{"-5", "1"}};
    AddEffectEntry(f.context, EffectListKind::BonusPenalty);
    AddEffectEntry(f.context, EffectListKind::BonusPenalty);
    AddEffectEntry(f.context, EffectListKind::MustParry);
    EXPECT_EQ(f.battle.combatant(2).BonusPenalty, "10 5,");
    EXPECT_EQ(f.battle.combatant(2).MustParry, "-5 1,");
    EXPECT_EQ(f.battle.combatant(1).BonusPenalty, "");
    EXPECT_EQ(f.screen.refreshes, 3);

    // With nobody in the editor the dialog is not even offered.
    f.battle.State.SelectedIndex = -1;
    AddEffectEntry(f.context, EffectListKind::BonusPenalty);
    EXPECT_EQ(f.battle.combatant(1).BonusPenalty, "");
    EXPECT_EQ(f.battle.combatant(2).BonusPenalty, "10 5,");
    // Still the three calls from above, so the fourth Add stopped before opening a dialog.
    EXPECT_EQ(f.screen.CallsOf("BonusPenaltyDialog").size(), 3u);
}

struct LineCase {
    const char* list;
    std::vector<std::string> lines;
};

TEST(EffectEditing, ShowsOneLinePerEntryAndStoresThemBack) {
    // A positive amount gains a plus and 0 stays bare; one round reads "rnd", any other count
    // shown here "rnds".
    const LineCase cases[] = {
        {"", {}},
        {"10 3,", {"+10 (3 rnds)"}},
        {"-5 1,10 3,", {"-5 (1 rnd)", "+10 (3 rnds)"}},
        {"0 2,", {"0 (2 rnds)"}},
        // Text after the last comma is no entry.
        {"5 2,7 1", {"+5 (2 rnds)"}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(EffectLines(c.list), c.lines);
        const std::string list = c.list;
        // Storing gives back the list up to its last comma, so "5 2,7 1" returns as "5 2,". For an
        // empty list rfind gives npos, and npos + 1 wraps to 0, which makes the expected text
        // empty.
        EXPECT_EQ(StoreEffectLines(c.lines), list.substr(0, list.rfind(',') + 1));
    }
}

TEST(EffectEditing, AnEntryWithoutABlankIsShownWithoutFailing) {
    // Without a blank the whole entry is the amount and the rounds count as 0. Storing then writes
    // the full form "7 0,", so this round trip does not return the original text.
    EXPECT_EQ(EffectLines("7,"), std::vector<std::string>{"+7 (0 rnds)"});
    EXPECT_EQ(StoreEffectLines(EffectLines("7,")), "7 0,");
}

// index counts from 0 into lines; amount and rounds are the raw dialog texts, not yet parsed.
struct EditCase {
    const char* name;
    std::vector<std::string> lines;
    int index;
    const char* amount;
    const char* rounds;
    std::vector<std::string> expected;
};

TEST(EffectEditing, EditingALineMergesOrKeepsTheAmountOrder) {
    // An edited line is replaced, not merged with itself: "+10" with 4 rounds gives 4, not 3 + 4.
    // It merges only with another line of equal amount, where the rounds add up (3 + 1 = 4) and
    // the edited line disappears. Otherwise it moves to its place by amount, as -7 does in front
    // of -5.
    const EditCase cases[] = {
        {"only the rounds change",
         {"-5 (1 rnd)", "+10 (3 rnds)"},
         1,
         "+10",
         "4",
         {"-5 (1 rnd)", "+10 (4 rnds)"}},
        {"merges into an equal amount", {"-5 (1 rnd)", "+10 (3 rnds)"}, 0, "10", "1", {"+10 (4 rnds)"}},
        {"one round into one round", {"+2 (1 rnd)", "+4 (1 rnd)"}, 0, "4", "1", {"+4 (2 rnds)"}},
        {"moves before a larger amount",
         {"-5 (1 rnd)", "+10 (3 rnds)"},
         1,
         "-7",
         "2",
         {"-7 (2 rnds)", "-5 (1 rnd)"}},
        {"moves to the end", {"-5 (1 rnd)", "+10 (3 rnds)"}, 0, "20", "2", {"+10 (3 rnds)", "+20 (2 rnds)"}},
        {"a lone minus is 0", {"+10 (3 rnds)"}, 0, "-", "2", {"0 (2 rnds)"}},
        // Pasted text cannot break the encoding: only the number it begins with counts.
        {"pasted text", {"+10 (3 rnds)"}, 0, "6 (x,", "2, 5", {"+6 (2 rnds)"}},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EditEffectLines(c.lines, c.index, c.amount, c.rounds), c.expected);
    }
}

TEST(EffectEditing, PlusAsksTheDialogAndAddsInAmountOrder) {
    test::Fixture f;
    f.AddCombatant("A");
    f.battle.State.SelectedIndex = 0;
    f.battle.combatant(1).BonusPenalty = "10 3,";
    // "+10" equals the stored 10 despite its sign, so its 2 rounds join the 3 already there. The
    // nullopt cancels the third dialog and leaves its list empty.
    f.screen.bonusPenaltyAnswers = {EffectEntryTexts{"-5", "1"}, EffectEntryTexts{"+10", "2"}, std::nullopt};
    AddEffectEntry(f.context, EffectListKind::BonusPenalty);
    EXPECT_EQ(f.battle.combatant(1).BonusPenalty, "-5 1,10 3,");
    AddEffectEntry(f.context, EffectListKind::BonusPenalty);
    EXPECT_EQ(f.battle.combatant(1).BonusPenalty, "-5 1,10 5,");
    AddEffectEntry(f.context, EffectListKind::MustParry);  // cancelled
    EXPECT_EQ(f.battle.combatant(1).MustParry, "");
    // For a new entry the dialog starts with an empty amount and 1 round, and its title names the
    // list being changed.
    EXPECT_EQ(f.screen.CallsOf("BonusPenaltyDialog"),
              (std::vector<std::string>{"BonusPenaltyDialog: Bonus/Penalty '' '1'",
                                        "BonusPenaltyDialog: Bonus/Penalty '' '1'",
                                        "BonusPenaltyDialog: Must Parry '' '1'"}));
}

TEST(EffectEditing, OkWantsBothTextsAndKeepsTheDialogOpenUntilItHasThem) {
    struct Case {
        EffectEntryTexts refused;
    };
    const Case cases[] = {{{"5", ""}}, {{"", "2"}}, {{"", ""}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.refused.amount + "' '" + c.refused.rounds + "'");
        test::Fixture f;
        f.AddCombatant("A");
        f.battle.State.SelectedIndex = 0;
        // Refused, then both typed: the dialog was open all along and takes the second OK.
        f.screen.bonusPenaltyAnswers = {c.refused, EffectEntryTexts{"5", "2"}};
        AddEffectEntry(f.context, EffectListKind::MustParry);
        EXPECT_EQ(f.battle.combatant(1).MustParry, "5 2,");
        EXPECT_EQ(f.screen.CallsOf("RuleBroken"),
                  std::vector<std::string>{
                      "RuleBroken: You must enter both a bonus/penalty and a number of rounds. [VESK]"});
        // One dialog call used up two answers, so the refusal is handled while the dialog stays
        // open rather than by opening it again.
        EXPECT_EQ(f.screen.CallsOf("BonusPenaltyDialog").size(), 1u);

        // Refused, then cancelled: the entry being edited stays as it was.
        f.screen.calls.clear();
        f.screen.bonusPenaltyAnswers = {c.refused, std::nullopt};
        EditEffectEntry(f.context, EffectListKind::MustParry, 0);
        EXPECT_EQ(f.battle.combatant(1).MustParry, "5 2,");
        // The calls were cleared before this edit, so the one message comes from the edit alone.
        EXPECT_EQ(f.screen.CallsOf("RuleBroken").size(), 1u);
    }
}

TEST(EffectEditing, MinusRemovesTheSelectedLineOrTheFirst) {
    test::Fixture f;
    f.AddCombatant("A");
    f.battle.State.SelectedIndex = 0;
    f.battle.combatant(1).MustParry = "-5 1,0 2,10 3,";
    // Index 1 takes out "0 2,". The -1 in the next call means no line is selected, and the first
    // entry goes instead.
    RemoveEffectEntry(f.context, EffectListKind::MustParry, 1);
    EXPECT_EQ(f.battle.combatant(1).MustParry, "-5 1,10 3,");
    RemoveEffectEntry(f.context, EffectListKind::MustParry, -1);
    EXPECT_EQ(f.battle.combatant(1).MustParry, "10 3,");
    RemoveEffectEntry(f.context, EffectListKind::MustParry, 0);
    EXPECT_EQ(f.battle.combatant(1).MustParry, "");
    RemoveEffectEntry(f.context, EffectListKind::MustParry, 0);  // nothing left: nothing happens
    EXPECT_EQ(f.battle.combatant(1).MustParry, "");
}

TEST(EffectEditing, DoubleClickEditsOnlyItsOwnList) {
    test::Fixture f;
    f.AddCombatant("A");
    f.battle.State.SelectedIndex = 0;
    Combatant& a = f.battle.combatant(1);
    a.BonusPenalty = "-5 1,10 3,";
    // The same -5 entry stands in both lists, so an edit that reached the wrong one would show up
    // here.
    a.MustParry = "-5 1,";
    // The cancelled dialog leaves the list alone. The second turns the -5 entry into amount 10
    // with 1 round, which merges with the existing 3 rounds into "10 4,".
    f.screen.bonusPenaltyAnswers = {std::nullopt, EffectEntryTexts{"10", "1"}};
    EditEffectEntry(f.context, EffectListKind::BonusPenalty, 0);
    EXPECT_EQ(a.BonusPenalty, "-5 1,10 3,");
    EditEffectEntry(f.context, EffectListKind::BonusPenalty, 0);
    EXPECT_EQ(a.BonusPenalty, "10 4,");
    EXPECT_EQ(a.MustParry, "-5 1,");
    // The dialog starts from the line as shown: the signed amount and the bare rounds.
    EXPECT_EQ(f.screen.CallsOf("BonusPenaltyDialog").front(), "BonusPenaltyDialog: Bonus/Penalty '-5' '1'");
}

// A list of any length (a file may hold thousands of entries) shows its first lines and "…" for
// the rest; the "…" line stands for no entry, so "-" and a double-click on it change nothing. The
// minus button is offered exactly when there is a line to take.
TEST(EffectEditing, ALongListShowsItsStartAndTheRestAsOneLine) {
    // Amounts run from 0 to count - 1, distinct and already in order, so nothing merges and line n
    // holds amount n.
    const auto entries = [](int count) {
        std::string list;
        for (int i = 0; i < count; ++i) list += std::to_string(i) + " 2,";
        return list;
    };
    const int most = kShownEffectLines;
    struct Case {
        std::string list;
        std::size_t lines;
        bool cut;
    };
    // Only a comma ends an entry, so "junk" has none and "junk," has one. A list of exactly most
    // entries is shown whole; one more adds the "…" line, giving most + 1 lines.
    const Case cases[] = {{"", 0, false},
                          {"junk", 0, false},
                          {"junk,", 1, false},
                          {entries(most), std::size_t(most), false},
                          {entries(most + 1), std::size_t(most) + 1, true},
                          {entries(50000), std::size_t(most) + 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list.substr(0, 20));
        const std::vector<std::string> all = EffectLines(c.list);
        const std::vector<std::string> shown = ShownEffectLines(c.list);
        EXPECT_EQ(HasEffectEntries(c.list), !all.empty());
        ASSERT_EQ(shown.size(), c.lines);
        // The "…" line is left out of the comparison, since the full list has a real entry at that
        // position.
        const std::size_t whole = c.cut ? shown.size() - 1 : shown.size();
        EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(whole)),
                  std::vector<std::string>(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(whole)));
        if (c.cut) {
            EXPECT_EQ(shown.back(), "\u2026");
        }
    }

    test::Fixture f;
    f.AddCombatant("A");
    f.battle.State.SelectedIndex = 0;
    const std::string list = entries(most + 5);
    f.battle.combatant(1).MustParry = list;
    // An answer is waiting, so if the edit below did open the dialog, the list would change and
    // the test would fail.
    f.screen.bonusPenaltyAnswers = {EffectEntryTexts{"-7", "1"}};
    // Shown entries have indexes 0 to most - 1, so index most is the "…" line. The list does hold
    // an entry at that index, which must not be taken by mistake.
    RemoveEffectEntry(f.context, EffectListKind::MustParry, most);
    EditEffectEntry(f.context, EffectListKind::MustParry, most);
    EXPECT_EQ(f.battle.combatant(1).MustParry, list);
    EXPECT_TRUE(f.screen.CallsOf("BonusPenaltyDialog").empty());
    // The last line shown is an entry as any other.
    RemoveEffectEntry(f.context, EffectListKind::MustParry, most - 1);
    // The list had most + 5 entries and lost one.
    EXPECT_EQ(EffectLines(f.battle.combatant(1).MustParry).size(), std::size_t(most) + 4);
    EXPECT_EQ(f.battle.combatant(1).MustParry.find(std::to_string(most - 1) + " 2,"), std::string::npos);
}

}  // namespace
}  // namespace vesk
