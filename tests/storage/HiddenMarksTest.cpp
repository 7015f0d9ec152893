#include "storage/HiddenMarks.h"

#include "engine/Clock.h"
#include "storage/BattleFile.h"
#include "support/Fixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace vesk {
namespace {

using test::Fixture;

struct MarksFixture : Fixture {
    MarksFixture() {
        AddCombatant("Grûk");
        AddCombatant("Assassin");
        AddCombatant("Orc");
    }
    std::vector<bool> Hidden() const {
        std::vector<bool> hidden;
        for (int row = 1; row <= battle.CombatantCount; ++row) hidden.push_back(battle.combatant(row).HiddenFromPlayers);
        return hidden;
    }
};

TEST(HiddenMarks, GoThroughSaveAndOpenBesideTheBattleFileWhichStaysAsItWas) {
    test::TempFolder folder;
    const std::string path = folder.File("fight.txt");
    MarksFixture f;
    const std::string plainText = BattleFileText(f.battle);
    f.battle.combatant(2).HiddenFromPlayers = true;
    EXPECT_EQ(BattleFileText(f.battle), plainText) << "the battle file does not hold the marks";

    SaveHiddenMarks(f.battle, path);
    EXPECT_TRUE(std::filesystem::exists(path + ".players"));
    MarksFixture opened;
    LoadHiddenMarks(opened.battle, path);
    EXPECT_EQ(opened.Hidden(), (std::vector<bool>{false, true, false}));

    // Nobody hidden: the side file goes, and an open clears any marks left over.
    f.battle.combatant(2).HiddenFromPlayers = false;
    SaveHiddenMarks(f.battle, path);
    EXPECT_FALSE(std::filesystem::exists(path + ".players"));
    LoadHiddenMarks(opened.battle, path);
    EXPECT_EQ(opened.Hidden(), (std::vector<bool>{false, false, false}));
}

TEST(HiddenMarks, ADamagedOrStrangeSideFileHidesNobody) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"no header", "Assassin\r\n"},
        {"another header", "VESK - something else\r\nAssassin\r\n"},
        {"binary", std::string("\0\xff\xfe", 3) + "Assassin"},
        {"names nobody holds", "VESK - hidden from players\r\nZed\r\n\r\n"},
    };
    for (const auto& [what, text] : cases) {
        MarksFixture f;
        f.battle.combatant(1).HiddenFromPlayers = true;
        ApplyHiddenMarks(f.battle, text);
        EXPECT_EQ(f.Hidden(), (std::vector<bool>{false, false, false})) << what;
    }
    MarksFixture f;
    ApplyHiddenMarks(f.battle, "VESK - hidden from players\nOrc\nGrûk");  // any line end, none at the end
    EXPECT_EQ(f.Hidden(), (std::vector<bool>{true, false, true}));

    // A folder or a FIFO in the side file's place is not read.
    test::TempFolder folder;
    const std::string path = folder.File("fight.txt");
    std::filesystem::create_directory(path + ".players");
    MarksFixture g;
    g.battle.combatant(3).HiddenFromPlayers = true;
    LoadHiddenMarks(g.battle, path);
    EXPECT_EQ(g.Hidden(), (std::vector<bool>{false, false, false}));
    SaveHiddenMarks(g.battle, path);  // cannot replace the folder, and says nothing
    EXPECT_TRUE(std::filesystem::is_directory(path + ".players"));
}

// The side file is never followed when it is a link: whatever the link leads to (the battle file
// itself, another file, a device, nothing) stays as it was, and the link gives way to the marks.
TEST(HiddenMarks, ASideFileThatIsALinkIsReplacedAndWhatItLedToKept) {
    struct LinkCase {
        const char* what;
        const char* target;  // relative to the folder, or absolute
        bool regular;        // a file whose bytes must stay as they were
    };
    const LinkCase cases[] = {
        {"the battle file", "b.txt", true},
        {"another file", "letter.txt", true},
        {"a device", "/dev/zero", false},
        {"nothing", "gone.txt", false},
    };
    for (const LinkCase& link : cases) {
        SCOPED_TRACE(link.what);
        test::TempFolder folder;
        const std::string path = folder.File("b.txt");
        test::WriteBytes(folder.File("letter.txt"), "Dear Sir\r\n");
        std::filesystem::create_symlink(link.target, path + ".players");
        MarksFixture f;
        f.battle.combatant(2).HiddenFromPlayers = true;
        ASSERT_TRUE(SaveBattle(f.context, path));
        EXPECT_TRUE(f.screen.CallsOf("FileError").empty());

        EXPECT_EQ(test::ReadBytes(path), BattleFileText(f.battle));
        EXPECT_EQ(test::ReadBytes(folder.File("letter.txt")), "Dear Sir\r\n");
        if (!link.regular) {
            EXPECT_FALSE(std::filesystem::exists(folder.File("gone.txt")));
        }
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path + ".players")));
        MarksFixture opened;
        LoadHiddenMarks(opened.battle, path);
        EXPECT_EQ(opened.Hidden(), (std::vector<bool>{false, true, false}));
    }
}

// The save of the Battle menu and the clock's autosave both come through SaveBattle.
TEST(HiddenMarks, TheAutosaveWritesThemBesideItsCopy) {
    test::TempFolder folder;
    MarksFixture f;
    f.battle.combatant(3).HiddenFromPlayers = true;
    f.context.saveBattle = SaveBattle;
    f.battle.State.AutosaveFilename = folder.File("auto.txt");
    f.battle.State.Phase = 0;
    f.battle.State.Next_AutoSave = 10;
    for (int row = 1; row <= 3; ++row) f.battle.combatant(row).NextAction = 12;
    AdvanceClock(f.context);
    ASSERT_TRUE(std::filesystem::exists(folder.File("auto.txt")));
    MarksFixture opened;
    LoadHiddenMarks(opened.battle, folder.File("auto.txt"));
    EXPECT_EQ(opened.Hidden(), (std::vector<bool>{false, false, true}));
}

// Append renames a combatant whose name the battle holds already; the mark follows the row.
TEST(HiddenMarks, AppendMarksTheAppendedRowsAsTheirFilesSideFileSays) {
    test::TempFolder folder;
    const std::string path = folder.File("reinforcements.txt");
    MarksFixture file;  // Grûk, Assassin, Orc
    file.battle.combatant(1).HiddenFromPlayers = true;
    file.battle.combatant(3).HiddenFromPlayers = true;
    const std::string bytes = BattleFileText(file.battle);
    SaveHiddenMarks(file.battle, path);

    MarksFixture f;
    f.battle.combatant(2).HiddenFromPlayers = true;
    ASSERT_EQ(AppendBattleFrom(bytes, f.battle, f.dice), ReadResult::Read);
    ASSERT_EQ(f.battle.CombatantCount, 6);
    ASSERT_NE(f.battle.combatant(4).Name, "Grûk");
    LoadAppendedHiddenMarks(f.battle, 4, bytes, path);
    EXPECT_EQ(f.Hidden(), (std::vector<bool>{false, true, false, true, false, true}));

    // Without a side file the appended rows are shown and the others keep their marks.
    MarksFixture g;
    g.battle.combatant(1).HiddenFromPlayers = true;
    ASSERT_EQ(AppendBattleFrom(bytes, g.battle, g.dice), ReadResult::Read);
    LoadAppendedHiddenMarks(g.battle, 4, bytes, folder.File("elsewhere.txt"));
    EXPECT_EQ(g.Hidden(), (std::vector<bool>{true, false, false, false, false, false}));
}

}  // namespace
}  // namespace vesk
