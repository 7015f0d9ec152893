/*
 * Turns a battle into snapshot bytes, reads them into another battle, and compares the two, where
 * an empty BattleDifference means they agree. EverythingSet supplies the source battle, so a field
 * lost on the way shows up as a difference. The target is filled or given its own preference
 * before a read, which tells what reading replaces, what it clears and what it leaves alone.
 * Refusals are tried with bytes cut, lengthened or altered from a good snapshot.
 */
#include "storage/BattleSnapshot.h"

#include "engine/Battle.h"
#include "support/SameBattle.h"

#include <gtest/gtest.h>

#include <string>

namespace vesk {
namespace {

using test::BattleDifference;

// A battle with something in every field the journal keeps, and no field at its default.
Battle EverythingSet() {
    Battle battle;
    for (int row = 1; row <= 3; ++row) {
        Combatant& c = battle.combatant(row);
        c.Name = "Grûk " + std::to_string(row);
        // Counting up from row * 100 gives each number a value of its own, 100 to 121 in row 1 and
        // 200 to 221 in row 2, so fields swapped or read from the wrong row are noticed. The lines
        // after the loop then overwrite four of them.
        std::int16_t n = static_cast<std::int16_t>(row * 100);
        for (std::int16_t* number :
             {&c.NextAction, &c.Saves,         &c.Parry,     &c.ParryAt, &c.WS,   &c.LastDefender,
              &c.LastOB,     &c.Delay,         &c.MV,        &c.MN,      &c.AT,   &c.DB,
              &c.CurHp,      &c.OptHp,         &c.Bleed,     &c.Heal,    &c.Clot, &c.CapLoss,
              &c.Stuns,      &c.StunNoParries, &c.LostInits, &c.Penalty})
            *number = n++;
        // Points at another row of the three: 1 to 2, 2 to 3, 3 to 1.
        c.ParryAt = static_cast<std::int16_t>(row % 3 + 1);
        c.LastDefender = 1;
        // The two ends of a 16-bit number, so a narrower or unsigned encoding would fail.
        c.CurHp = -32768;
        c.OptHp = 32767;
        c.Attacks = "Broadsword 85, \"bash\" 40";
        c.MustParry = "-20 1,";
        c.BonusPenalty = "+10 3,";
        // The length is given because a plain literal would end at the zero byte, after 27 of the
        // 33 characters.
        c.Notes = std::string("line one\r\nline two, with a \0 byte", 33);
        c.HiddenFromPlayers = row == 2;
    }
    battle.CombatantCount = 3;
    battle.event(1) = BattleEvent{-5, "Gate opens"};
    battle.event(2) = BattleEvent{300, ""};
    battle.EventCount = 2;
    BattleState& s = battle.State;
    s.Phase = 1234567;
    s.Next_AutoSave = 1234570;
    s.Last_Bleeding_Phase = 1234550;
    s.Acting_Combatant = -2;
    s.Interrupter = 3;
    s.SelectedIndex = 1;
    s.BattleNumber = 7;
    s.RunNumber = 9;
    s.LastFilename = "/battles/night ambush.txt";
    s.LogText.Replace("{\\b 5}: Grûk took an action.\\par ");
    s.FreshBonuses = {{1, 2, 15}, {3, 1, -10}};
    s.ActionText = "Gate opens";
    s.WsText = "7";
    s.Caption = "VESK - night ambush.txt";
    battle.Files.SetNextNumber(12);
    // Files are keyed by number: 7 is the BattleNumber set above, and 9 below is the RunNumber.
    battle.Files.SetOwnFile(7, "/battles/night ambush.txt");
    battle.Files.SetOwnFile(3, "/battles/yesterday.txt");
    battle.Files.ShowWholePath(3);
    battle.Files.SetAutosaveFile(9, "/autosave/run 9.txt");
    battle.Files.Remember("/battles/night ambush.txt", FileText{"text", "marks"});
    return battle;
}

TEST(BattleSnapshot, BringsBackEverythingABattleIs) {
    const Battle battle = EverythingSet();
    Battle read;
    read.Prefs.AutoFetch = false;
    ASSERT_TRUE(ReadSnapshot(SnapshotBytes(battle), read));
    EXPECT_EQ(BattleDifference(battle, read), "");
    EXPECT_FALSE(read.Prefs.AutoFetch) << "the preferences are this run's";
    EXPECT_EQ(read.Files.LastText("/battles/night ambush.txt"), nullptr)
        << "what the file held is not known: the battle counts as changed";

    // An empty battle is small, and comes back as one.
    const Battle empty;
    EXPECT_LT(SnapshotBytes(empty).size(), 40u);
    // Starts from the full battle, so anything the read fails to clear counts as a difference.
    read = battle;
    ASSERT_TRUE(ReadSnapshot(SnapshotBytes(empty), read));
    EXPECT_EQ(BattleDifference(empty, read), "");
}

// Damaged bytes never give a battle: every cut short copy and every changed version is refused,
// and what is left is an empty battle that keeps its preferences.
TEST(BattleSnapshot, RefusesDamagedBytesAndLeavesAnEmptyBattle) {
    const std::string bytes = SnapshotBytes(EverythingSet());
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        // Filled anew for each cut, so that a refused read has something to empty.
        Battle read = EverythingSet();
        read.Prefs.PromptForLogActions = false;
        ASSERT_FALSE(ReadSnapshot(bytes.substr(0, cut), read)) << "cut at " << cut;
        EXPECT_EQ(BattleDifference(Battle{}, read), "") << "cut at " << cut;
        EXPECT_FALSE(read.Prefs.PromptForLogActions);
    }
    Battle read;
    EXPECT_FALSE(ReadSnapshot(bytes + "x", read)) << "bytes after the end";
    std::string otherVersion = bytes;
    // The first byte holds the version; 4 must stay a version the reader does not accept.
    otherVersion[0] = 4;
    EXPECT_FALSE(ReadSnapshot(otherVersion, read));

    // Numbers that do not fit their fields, counts beyond the tables.
    std::string tooMany = bytes;
    // Zigzag doubles 101 to 202, which takes two bytes of seven bits each: 0xCA, then 0x01. The
    // count of 3 it replaces takes one byte, right after the version.
    tooMany.replace(1, 1, "\xCA\x01");  // 101 combatants, as a zigzag number
    EXPECT_FALSE(ReadSnapshot(tooMany, read));
}

}  // namespace
}  // namespace vesk
