/*
 * Checks the card that shows one combatant to a player. ComputePlayerCard takes a battle and a row
 * and gives back a shown flag, a name and lines of label and value. The tests set stored fields on
 * a fixture's battle and compare the finished wording, including what stands there when a field
 * holds nothing or the row may not be shown.
 */
#include "engine/PlayerCard.h"

#include "support/Fixture.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

using test::Fixture;

// A missing line gives a text naming its label, so a failed comparison tells it apart from a line
// whose value is empty.
std::string ValueOf(const PlayerCard& card, const std::string& label) {
    for (const PlayerCardLine& line : card.lines)
        if (line.label == label) return line.value;
    return "(no line " + label + ")";
}

// An effect list holds "value rounds" pairs, each ended by a comma: "15 1," reads "+15 for 1
// round". A must-parry value of 0 is left out, so "0 2," reads just "2 rounds". Penalty has no
// rounds and comes last as "standing". Tomas is in row 2, so a card made from the first row would
// fail.
TEST(PlayerCard, ShowsTheCombatantsOwnNumbersInWords) {
    Fixture f;
    f.AddCombatant("Orc", 30, 30);
    const int row = f.AddCombatant("Tomas", 12, 30);
    Combatant& c = f.battle.combatant(row);
    c.Bleed = 2;
    c.Stuns = 1;
    c.StunNoParries = 3;
    c.MustParry = "0 2,-20 1,";
    c.BonusPenalty = "-10 2,15 1,";
    c.Penalty = -5;
    c.Saves = 1;
    c.NextAction = 87;
    f.battle.State.Phase = 60;

    const PlayerCard card = ComputePlayerCard(f.battle, row);
    EXPECT_TRUE(card.shown);
    EXPECT_EQ(card.name, "Tomas");
    const std::vector<PlayerCardLine> want = {
        {"Hits", "12 of 30"},
        {"Bleeding", "2 a round"},
        {"Stuns", "1 round"},
        {"Stuns without parry", "3 rounds"},
        {"Must parry", "2 rounds, -20 for 1 round"},
        {"Bonuses and penalties", "-10 for 2 rounds, +15 for 1 round, -5 standing"},
        {"Saved actions", "1"},
        {"Next action", "phase 87"},
    };
    EXPECT_EQ(card.lines, want);
}

// Negative hits are shown as they are, but a negative bleed counts as none. The phase is left at
// its start value, so the next action is a dash.
TEST(PlayerCard, SaysNoneForWhatIsNotThereAndNoPhaseBetweenBattles) {
    Fixture f;
    const int row = f.AddCombatant("Tomas", -3, 30);
    f.battle.combatant(row).Bleed = -1;  // a hand-edited file may hold anything
    const PlayerCard card = ComputePlayerCard(f.battle, row);
    EXPECT_EQ(ValueOf(card, "Hits"), "-3 of 30");
    for (const char* label :
         {"Bleeding", "Stuns", "Stuns without parry", "Must parry", "Bonuses and penalties"})
        EXPECT_EQ(ValueOf(card, label), "none") << label;
    EXPECT_EQ(ValueOf(card, "Saved actions"), "0");
    EXPECT_EQ(ValueOf(card, "Next action"), "\u2014");
}

// A link of a combatant hidden from the players, or one whose row has gone, shows no card at all.
TEST(PlayerCard, AHiddenOrMissingCombatantShowsNothing) {
    Fixture f;
    const int row = f.AddCombatant("Assassin");
    f.battle.combatant(row).HiddenFromPlayers = true;
    // With one combatant, row 1 is there but hidden; the others lie below or above the rows in
    // use.
    for (const int asked : {row, 0, 2, -1, 101}) {
        const PlayerCard card = ComputePlayerCard(f.battle, asked);
        EXPECT_FALSE(card.shown) << asked;
        EXPECT_TRUE(card.name.empty()) << asked;
        EXPECT_TRUE(card.lines.empty()) << asked;
    }
}

// Thousands of entries in a hand-edited list are cut after a screenful, and read in one pass.
TEST(PlayerCard, AVeryLongEffectListIsCut) {
    Fixture f;
    const int row = f.AddCombatant("Tomas");
    std::string list;
    for (int i = 0; i < 200000; ++i) list += "-1 1,";
    f.battle.combatant(row).MustParry = list;
    const std::string value = ValueOf(ComputePlayerCard(f.battle, row), "Must parry");
    // One entry is 14 characters and the separator 2, so the first 30 hold exactly two entries.
    EXPECT_EQ(value.substr(0, 30), "-1 for 1 round, -1 for 1 round");
    EXPECT_LT(value.size(), 300u);
    // The ellipsis takes three bytes in UTF-8, which with the comma and space makes five.
    EXPECT_EQ(value.substr(value.size() - 5), ", \u2026");
}

}  // namespace
}  // namespace vesk
