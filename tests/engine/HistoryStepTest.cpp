/*
 * Checks that a history step, packed into bytes, can carry a battle forward and back again without
 * loss. Before and After build two states, StepBetween collects their differences into a
 * StepContent, and EncodeStep packs it. The tests play the bytes in both directions, read back the
 * header and prelude, and limit the packed size.
 */
#include "engine/Fields.h"
#include "engine/HistoryStep.h"
#include "support/LogRtf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vesk {
namespace {

// Every field a step may hold, as the records list them.
bool SameSteppedFields(const Battle& a, const Battle& b) {
    // Compares rows beyond CombatantCount and EventCount too, so anything left in a row that
    // should have been emptied is noticed.
    for (int row = 1; row <= kMaxRows; ++row)
        if (TieFields(a.combatant(row), kCombatantFields) != TieFields(b.combatant(row), kCombatantFields) ||
            TieFields(a.event(row), kEventFields) != TieFields(b.event(row), kEventFields))
            return false;
    return TieFields(a, kBattleFieldsStepped) == TieFields(b, kBattleFieldsStepped) &&
           TieFields(a.State, kStateFieldsStepped) == TieFields(b.State, kStateFieldsStepped) &&
           a.State.LogText.Text() == b.State.LogText.Text() && a.State.FreshBonuses == b.State.FreshBonuses;
}

// Each row's note repeats its own letter 300 times, so a note that ends up in the wrong row or is
// stored twice shows. Names and notes also hold characters outside ASCII, which take more than one
// byte in UTF-8.
Battle Before() {
    Battle battle;
    battle.CombatantCount = 3;
    const char* names[] = {"", "Gr\u00fbk", "Orc 2", "Troll"};
    for (int row = 1; row <= 3; ++row) {
        Combatant& c = battle.combatant(row);
        c.Name = names[row];
        c.Notes = std::string(300, static_cast<char>('a' + row)) + " \u00e0 la carte";
        c.CurHp = static_cast<std::int16_t>(10 * row);
        c.MustParry = "-20 1,";
    }
    battle.EventCount = 1;
    battle.event(1) = BattleEvent{40, "Gate opens"};
    battle.State.Phase = 12;
    battle.State.WsText = "4";
    battle.State.ActionText = "Gr\u00fbk";
    battle.State.LogText.Replace(test::LogEntry(0, "Battle begun!"));
    return battle;
}

// A step that changes a bit of everything: a row deleted (every later row shifts up), a note typed
// into, numbers at the ends of their range, an event, the log and the fresh bonuses.
Battle After(Battle battle) {
    // The rows must move up from the top: copying row 3 first would overwrite row 2 before row 1
    // had received it. The vacated row 3 is then blanked.
    battle.combatant(1) = battle.combatant(2);
    battle.combatant(2) = battle.combatant(3);
    battle.combatant(3) = Combatant{};
    battle.CombatantCount = 2;
    battle.combatant(2).CurHp = -32768;
    battle.combatant(2).NextAction = 32767;
    battle.event(1).Description = "Gate falls";
    battle.State.Phase = 1234567;
    battle.State.Acting_Combatant = -1;
    battle.State.ActionText = "Gate falls";
    battle.State.LogText.Append(test::LogEntry(12, "Troll deleted."));
    battle.State.FreshBonuses = {FreshBonus{2, 1, 10}};
    return battle;
}

StepContent StepBetween(const Battle& before, const Battle& after) {
    StepContent step;
    step.what = "Delete";
    step.about = "Gr\u00fbk";
    step.phase = 12;
    step.mergeKey = "2:7";
    // CompareFields gets a copy to work on, while the untouched original still supplies the log
    // and the fresh bonuses below.
    Battle base = before;
    CompareFields(base, after, &step.fields);
    // Describes the log as text added at the end, cut from the new log at the old length. This
    // holds only while After appends and leaves the earlier log alone.
    step.log = LogChange{false,
                         before.State.LogText.size(),
                         after.State.LogText.Text().substr(before.State.LogText.size()),
                         {},
                         {}};
    step.freshBonuses.emplace(before.State.FreshBonuses, after.State.FreshBonuses);
    // A selection and the WS box changed before the step began.
    Battle noted = before;
    // These two changes are measured against the same starting battle as the step itself, but go
    // into the prelude, so they can be played apart from it.
    noted.State.SelectedIndex = 2;
    noted.State.WsText = "12";
    Battle unnoted = before;
    CompareFields(unnoted, noted, &step.prelude);
    return step;
}

TEST(HistoryStep, ItsBytesTakeTheBattleForwardAndBack) {
    const Battle before = Before();
    const Battle after = After(before);
    const StepBytes bytes = EncodeStep(StepBetween(before, after));

    Battle battle = before;
    Battle base = before;
    // Both battles go through the bytes together and must match the target after each direction;
    // true plays forward, false back.
    PlayChanges(bytes, true, battle, base);
    EXPECT_TRUE(SameSteppedFields(battle, after));
    EXPECT_TRUE(SameSteppedFields(base, after));
    PlayChanges(bytes, false, battle, base);
    EXPECT_TRUE(SameSteppedFields(battle, before));
    EXPECT_TRUE(SameSteppedFields(base, before));

    // The battle is back at its start here, which is the state the prelude was made from.
    PlayPrelude(bytes, true, battle, base);
    EXPECT_EQ(battle.State.SelectedIndex, 2);
    EXPECT_EQ(base.State.WsText, "12");
    PlayPrelude(bytes, false, battle, base);
    EXPECT_TRUE(SameSteppedFields(battle, before));
}

TEST(HistoryStep, ItsBytesHoldTheNamesAndThePreludeAsMade) {
    const Battle before = Before();
    const StepContent step = StepBetween(before, After(before));
    const StepBytes bytes = EncodeStep(step);
    const StepHeader header = ReadStepHeader(bytes);
    EXPECT_EQ(header.what, "Delete");
    EXPECT_EQ(header.about, "Gr\u00fbk");
    EXPECT_EQ(header.phase, 12);
    EXPECT_EQ(header.mergeKey, "2:7");
    const std::vector<FieldChange> prelude = ReadPrelude(bytes);
    // Stops the test if the sizes differ, as the loop indexes both lists.
    ASSERT_EQ(prelude.size(), step.prelude.size());
    for (std::size_t i = 0; i < prelude.size(); ++i) {
        EXPECT_EQ(prelude[i].table, step.prelude[i].table);
        EXPECT_EQ(prelude[i].field, step.prelude[i].field);
        EXPECT_EQ(prelude[i].row, step.prelude[i].row);
        EXPECT_EQ(prelude[i].before, step.prelude[i].before);
        EXPECT_EQ(prelude[i].after, step.prelude[i].after);
    }
}

// A deleted row moves every later row up: each note is then the value after of one row and the
// value before of the next, and is kept once. A typed note keeps only what was typed.
TEST(HistoryStep, KeepsEachTextOnceAndOfAChangedTextOnlyTheChange) {
    const Battle before = Before();
    std::size_t notes = 0;
    for (int row = 1; row <= 3; ++row) notes += before.combatant(row).Notes.size();
    const Battle after = After(before);
    // Each note is 312 bytes in UTF-8, 936 in all. The row shift mentions a note five times, about
    // 1560 bytes if each were stored anew, so the limit of 1236 holds only when repeats are
    // shared.
    EXPECT_LT(EncodeStep(StepBetween(before, after)).size(), notes + 300);

    Battle typed = before;
    // Position 100 lies within the run of plain letters, so the insertion does not split a
    // character.
    typed.combatant(2).Notes.insert(100, "\u2014");
    StepContent keystroke;
    Battle base = before;
    CompareFields(base, typed, &keystroke.fields);
    // The note alone is over 300 bytes, so 40 leaves room for the inserted dash and its place but
    // not for the whole text.
    EXPECT_LT(EncodeStep(keystroke).size(), 40u);
}

}  // namespace
}  // namespace vesk
