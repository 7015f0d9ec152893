#include "storage/HiddenMarks.h"

#include "actions/FileCommands.h"
#include "engine/Clock.h"
#include "storage/BattleFile.h"
#include "support/Fifo.h"
#include "support/Fixture.h"
#include "support/TempFolder.h"
#include "support/WithoutOverride.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>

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
        for (int row = 1; row <= battle.CombatantCount; ++row)
            hidden.push_back(battle.combatant(row).HiddenFromPlayers);
        return hidden;
    }
    std::vector<std::string> Tokens() const {
        std::vector<std::string> tokens;
        for (int row = 1; row <= battle.CombatantCount; ++row)
            tokens.push_back(battle.combatant(row).PlayerToken);
        return tokens;
    }
};

// The marks of a side file that can be read.
void LoadReadable(Battle& battle, const std::string& path) {
    std::string reason;
    EXPECT_TRUE(LoadHiddenMarks(battle, path, reason)) << reason;
}

// Appends the file's bytes, then the marks of a side file that can be read beside path.
void AppendReadable(Fixture& f, std::string_view bytes, const std::string& path) {
    const int firstRow = f.battle.CombatantCount + 1;
    std::vector<std::string> roster;
    ASSERT_EQ(AppendBattleFrom(bytes, f.battle, f.dice, &roster), ReadResult::Read);
    std::string reason;
    EXPECT_TRUE(LoadAppendedHiddenMarks(f.battle, firstRow, roster, path, reason)) << reason;
}

// Players' links, as the program makes them.
const std::string kFirst = "FirstFirstFirstFirstFi";
const std::string kSecond = "Second-Second_Second-S";
const std::string kThird = "ThirdThirdThirdThirdTh";

TEST(HiddenMarks, GoThroughSaveAndOpenBesideTheBattleFileWhichStaysAsItWas) {
    test::TempFolder folder;
    const std::string path = folder.File("fight.txt");
    MarksFixture f;
    const std::string plainText = BattleFileText(f.battle);
    f.battle.combatant(2).HiddenFromPlayers = true;
    EXPECT_EQ(BattleFileText(f.battle), plainText) << "the battle file does not hold the marks";

    std::string reason;
    EXPECT_TRUE(SaveHiddenMarks(f.battle, path, reason));
    EXPECT_TRUE(std::filesystem::exists(path + ".players"));
    MarksFixture opened;
    LoadReadable(opened.battle, path);
    EXPECT_EQ(opened.Hidden(), (std::vector<bool>{false, true, false}));

    // Nobody hidden: the side file goes, and an open clears any marks left over.
    f.battle.combatant(2).HiddenFromPlayers = false;
    EXPECT_TRUE(SaveHiddenMarks(f.battle, path, reason));
    EXPECT_FALSE(std::filesystem::exists(path + ".players"));
    LoadReadable(opened.battle, path);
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
    LoadReadable(g.battle, path);
    EXPECT_EQ(g.Hidden(), (std::vector<bool>{false, false, false}));
    g.battle.combatant(3).HiddenFromPlayers = true;
    std::string reason;
    EXPECT_FALSE(SaveHiddenMarks(g.battle, path, reason));
    EXPECT_EQ(reason, path + ".players is a folder");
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
        LoadReadable(opened.battle, path);
        EXPECT_EQ(opened.Hidden(), (std::vector<bool>{false, true, false}));
    }
}

// Who is hidden after Save As and Open, whatever the names hold: line breaks, backslashes, the
// side file's own lines, and two combatants of one name, of whom only one is hidden.
TEST(HiddenMarks, EveryMarkComesBackAfterSaveAsAndOpen) {
    struct RosterCase {
        const char* what;
        std::vector<std::string> names;
        std::vector<bool> hidden;
    };
    const RosterCase cases[] = {
        {"a name with a line break", {"Secret\nBoss", "Secret", "Boss"}, {true, false, false}},
        {"a name with CR LF", {"Guard", "Secret\r\nBoss"}, {false, true}},
        {"backslashes that look like line breaks", {"C:\\n\\r\\\\", "C:\n\r\\"}, {true, false}},
        {"two of one name, the second hidden", {"Orc", "Orc", "Guard"}, {false, true, false}},
        {"two of one name, the first hidden", {"Orc", "Guard", "Orc"}, {true, false, false}},
        {"names like the side file's lines",
         {"VESK - hidden from players", "[hidden rows]", "2 Orc", "Orc"},
         {false, true, true, false}},
        {"an empty name", {"", "Guard"}, {true, false}},
    };
    for (const RosterCase& roster : cases) {
        SCOPED_TRACE(roster.what);
        test::TempFolder folder;
        const std::string path = folder.File("fight.txt");
        Fixture f;
        for (std::size_t i = 0; i < roster.names.size(); ++i) {
            const int row = f.AddCombatant(roster.names[i]);
            f.battle.combatant(row).HiddenFromPlayers = roster.hidden[i];
        }
        f.screen.saveFileAnswers = {path};
        ASSERT_TRUE(SaveBattleAs(f.context));

        Fixture opened;
        opened.screen.openFileAnswers = {path};
        OpenBattle(opened.context);
        ASSERT_EQ(opened.battle.CombatantCount, static_cast<int>(roster.names.size()));
        std::vector<bool> hidden;
        for (int row = 1; row <= opened.battle.CombatantCount; ++row) {
            EXPECT_EQ(opened.battle.combatant(row).Name, roster.names[static_cast<std::size_t>(row - 1)]);
            hidden.push_back(opened.battle.combatant(row).HiddenFromPlayers);
        }
        EXPECT_EQ(hidden, roster.hidden);
    }
}

// An earlier version reads the side file a name per line; it still hides everybody hidden whose
// name is one line, and the marks it writes are read as it meant them.
TEST(HiddenMarks, TheSideFileStaysReadableByEarlierVersions) {
    MarksFixture f;
    f.AddCombatant("Orc");
    f.battle.combatant(4).HiddenFromPlayers = true;
    f.battle.combatant(2).HiddenFromPlayers = true;
    const std::string text = HiddenMarksText(f.battle);
    // How an earlier version read it: every line after the first names a hidden combatant.
    std::set<std::string> names;
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "VESK - hidden from players\r");
    while (std::getline(lines, line)) names.insert(line.substr(0, line.find('\r')));
    EXPECT_TRUE(names.count("Assassin") && names.count("Orc")) << text;

    MarksFixture g;
    ApplyHiddenMarks(g.battle, "VESK - hidden from players\r\nOrc\r\nGr\xC3\xBBk\r\n");
    EXPECT_EQ(g.Hidden(), (std::vector<bool>{true, false, true}));
}

// The rows a side file names are the rows of the battle it was written with. Should the battle file
// be changed by hand later (a row deleted above the hidden one), nobody of a hidden name is shown.
TEST(HiddenMarks, ABattleFileChangedByHandHidesEverybodyOfAHiddenName) {
    test::TempFolder folder;
    const std::string path = folder.File("fight.txt");
    Fixture f;
    f.AddCombatant("Guard");
    f.AddCombatant("Orc");
    f.AddCombatant("Orc");
    f.battle.combatant(3).HiddenFromPlayers = true;
    ASSERT_TRUE(SaveBattle(f.context, path));
    Fixture edited;
    edited.AddCombatant("Orc");
    edited.AddCombatant("Orc");
    LoadReadable(edited.battle, path);
    EXPECT_TRUE(edited.battle.combatant(1).HiddenFromPlayers);
    EXPECT_TRUE(edited.battle.combatant(2).HiddenFromPlayers);
}

// Saving through a link to the battle file writes the marks beside the file the battle went into,
// where an Open of that file, or of the link, finds them.
TEST(HiddenMarks, ThroughALinkTheMarksGoBesideTheFileTheBattleIsWrittenInto) {
    test::TempFolder folder;
    const std::string session = folder.File("session3.txt");
    const std::string current = folder.File("current.txt");
    test::WriteBytes(session, "");
    std::filesystem::create_symlink("session3.txt", current);
    MarksFixture f;
    f.battle.combatant(2).HiddenFromPlayers = true;
    ASSERT_TRUE(SaveBattle(f.context, current));
    EXPECT_EQ(test::ReadBytes(session), BattleFileText(f.battle));
    EXPECT_TRUE(std::filesystem::exists(session + ".players"));
    EXPECT_FALSE(std::filesystem::exists(current + ".players"));
    for (const std::string& opened : {session, current}) {
        MarksFixture g;
        LoadReadable(g.battle, opened);
        EXPECT_EQ(g.Hidden(), (std::vector<bool>{false, true, false})) << opened;
    }
}

// Marks that cannot be written are reported, naming the file and why; the battle is in its file
// all the same, and whatever stood in the side file's place stays as it was.
TEST(HiddenMarks, ASideFileThatCannotBeWrittenIsReported) {
    enum class Place { Fifo, Folder, ReadOnly };
    struct FaultCase {
        const char* what;
        Place place;
        const char* reason;
    };
    const FaultCase cases[] = {
        {"a FIFO", Place::Fifo, " is not a regular file"},
        {"a folder", Place::Folder, " is a folder"},
        {"an old read-only side file", Place::ReadOnly, " is marked read-only"},
    };
    const std::string stale = "VESK - hidden from players\r\nOrc\r\n";
    for (const FaultCase& fault : cases) {
        SCOPED_TRACE(fault.what);
        test::TempFolder folder;
        const std::string path = folder.File("fight.txt");
        const std::string side = path + ".players";
        std::optional<test::Fifo> fifo;
        switch (fault.place) {
            case Place::Fifo:
                fifo.emplace(side);
                ASSERT_TRUE(fifo->Made());
                break;
            case Place::Folder:
                std::filesystem::create_directory(side);
                break;
            case Place::ReadOnly:
                test::WriteBytes(side, stale);
                std::filesystem::permissions(side, std::filesystem::perms::owner_read);
                break;
        }
        MarksFixture f;
        f.battle.combatant(2).HiddenFromPlayers = true;
        SaveOutcome saved;
        EXPECT_TRUE(test::FinishesUnaided(side, [&] { saved = SaveBattle(f.context, path); }));
        EXPECT_TRUE(saved.battle);
        EXPECT_FALSE(saved.marks);
        EXPECT_EQ(test::ReadBytes(path), BattleFileText(f.battle));
        EXPECT_EQ(f.screen.CallsOf("FileError"),
                  std::vector<std::string>{"FileError: Hidden marks could not be saved: " + side +
                                           fault.reason + " [VESK]"});
        switch (fault.place) {
            case Place::Fifo:
                EXPECT_TRUE(fifo->StillAFifo());
                break;
            case Place::Folder:
                EXPECT_TRUE(std::filesystem::is_directory(side));
                break;
            case Place::ReadOnly:
                EXPECT_EQ(test::ReadBytes(side), stale);
                break;
        }
    }
}

// With nobody hidden, only a side file is removed: a file of the same name that does not begin with
// the side file's first line is somebody else's.
TEST(HiddenMarks, WithNobodyHiddenOnlyASideFileIsRemoved) {
    const std::string marks = "VESK - hidden from players\r\nOrc\r\n";
    enum class Left { Gone, Kept, KeptAndReported };
    struct PlaceCase {
        const char* what;
        std::function<void(const std::string& side, test::TempFolder&)> make;
        Left left;
        bool elsewhere = false;  // a file elsewhere that must stay as it was
    };
    const PlaceCase cases[] = {
        {"a side file", [&](const std::string& side, test::TempFolder&) { test::WriteBytes(side, marks); },
         Left::Gone},
        {"another file",
         [](const std::string& side, test::TempFolder&) { test::WriteBytes(side, "My players\r\n"); },
         Left::Kept},
        {"a file that begins like one",
         [](const std::string& side, test::TempFolder&) {
             test::WriteBytes(side, "VESK - hidden from players list");
         },
         Left::Kept},
        {"a link to a side file elsewhere",
         [&](const std::string& side, test::TempFolder& folder) {
             test::WriteBytes(folder.File("elsewhere.players"), marks);
             std::filesystem::create_symlink("elsewhere.players", side);
         },
         Left::Gone, true},
        {"a read-only side file",
         [&](const std::string& side, test::TempFolder&) {
             test::WriteBytes(side, marks);
             std::filesystem::permissions(side, std::filesystem::perms::owner_read);
         },
         Left::KeptAndReported},
    };
    for (const PlaceCase& place : cases) {
        SCOPED_TRACE(place.what);
        test::TempFolder folder;
        const std::string path = folder.File("fight.txt");
        const std::string side = path + ".players";
        place.make(side, folder);
        const std::string before = test::ReadBytes(side);
        MarksFixture f;
        ASSERT_TRUE(SaveBattle(f.context, path));
        const bool present = std::filesystem::exists(std::filesystem::symlink_status(side));
        EXPECT_EQ(present, place.left != Left::Gone);
        if (present) {
            EXPECT_EQ(test::ReadBytes(side), before);
        }
        if (place.elsewhere) {
            EXPECT_EQ(test::ReadBytes(folder.File("elsewhere.players")), marks);
        }
        const std::vector<std::string> reported =
            place.left == Left::KeptAndReported
                ? std::vector<std::string>{"FileError: Hidden marks could not be saved: " + side +
                                           " is marked read-only [VESK]"}
                : std::vector<std::string>{};
        EXPECT_EQ(f.screen.CallsOf("FileError"), reported);
    }
}

// A side file that stands there but cannot be read holds marks nobody knows: everybody is hidden
// rather than shown, by Open and by Append alike, and the game master is told why.
TEST(HiddenMarks, ASideFileThatCannotBeReadHidesEverybody) {
    const std::string marks = "VESK - hidden from players\r\nOrc\r\n";
    struct UnreadableCase {
        const char* what;
        std::uintmax_t size;  // with zeros after the marks, when above their size
        bool locked;          // no permission to read it
        const char* reason;
    };
    const UnreadableCase cases[] = {
        {"a side file nobody may read", 0, true, " cannot be read"},
        {"a side file larger than the marks of a full battle", 40'000'000, false,
         " is larger than the marks of a full battle"},
    };
    for (const UnreadableCase& side : cases) {
        for (const bool append : {false, true}) {
            SCOPED_TRACE(std::string(side.what) + (append ? ", Append" : ", Open"));
            test::TempFolder folder;
            const std::string path = folder.File("fight.txt");
            MarksFixture saved;
            ASSERT_TRUE(SaveBattle(saved.context, path));
            test::WriteBytes(path + ".players", marks);
            if (side.size > 0) std::filesystem::resize_file(path + ".players", side.size);
            if (side.locked) std::filesystem::permissions(path + ".players", std::filesystem::perms::none);
            Fixture f;
            if (append) f.AddCombatant("Guard");
            f.screen.openFileAnswers = {path};
            test::WithoutOverridingPermissions(
                [&] { append ? AppendBattle(f.context) : OpenBattle(f.context); });
            ASSERT_EQ(f.battle.CombatantCount, append ? 4 : 3);
            for (int row = append ? 2 : 1; row <= f.battle.CombatantCount; ++row)
                EXPECT_TRUE(f.battle.combatant(row).HiddenFromPlayers) << row;
            if (append) {
                EXPECT_FALSE(f.battle.combatant(1).HiddenFromPlayers);
            } else {
                // What the window shows is not what the side file holds.
                f.screen.yesNoCancelAnswers = {Answer::Cancel};
                EXPECT_FALSE(ConfirmExit(f.context));
            }
            EXPECT_EQ(f.screen.CallsOf("FileError"),
                      std::vector<std::string>{"FileError: Hidden marks could not be read: " + path +
                                               ".players" + side.reason +
                                               ". Everybody read from the file is hidden from "
                                               "the players. [VESK]"});
        }
    }
    // A large file of another kind is not a side file, and hides nobody.
    test::TempFolder folder;
    const std::string path = folder.File("fight.txt");
    test::WriteBytes(path + ".players", "My players\r\n");
    std::filesystem::resize_file(path + ".players", 40'000'000);
    MarksFixture f;
    f.battle.combatant(1).HiddenFromPlayers = true;
    std::string reason;
    EXPECT_TRUE(LoadHiddenMarks(f.battle, path, reason));
    EXPECT_EQ(f.Hidden(), (std::vector<bool>{false, false, false}));
}

// Marks that could not be saved are not on the disk: Exit asks, as it does for any change that is
// not saved, until a save keeps them.
TEST(HiddenMarks, MarksThatCouldNotBeSavedLeaveExitAsking) {
    test::TempFolder folder;
    const std::string path = folder.File("fight.txt");
    const std::string side = path + ".players";
    test::WriteBytes(side, "VESK - hidden from players\r\nOrc\r\n");
    std::filesystem::permissions(side, std::filesystem::perms::owner_read);
    MarksFixture f;
    f.battle.combatant(2).HiddenFromPlayers = true;
    f.screen.saveFileAnswers = {path};
    ASSERT_TRUE(SaveBattleAs(f.context));
    ASSERT_EQ(f.screen.CallsOf("FileError").size(), 1u);
    f.screen.yesNoCancelAnswers = {Answer::Cancel};
    EXPECT_FALSE(ConfirmExit(f.context));
    EXPECT_EQ(f.screen.CallsOf("AskYesNoCancel").size(), 1u);

    std::filesystem::permissions(side,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ASSERT_TRUE(SaveCurrent(f.context));
    EXPECT_EQ(f.screen.CallsOf("FileError").size(), 1u);
    EXPECT_TRUE(ConfirmExit(f.context));
    EXPECT_EQ(f.screen.CallsOf("AskYesNoCancel").size(), 1u) << "nothing is left to ask about";
}

// The save of the Battle menu and the clock's autosave both come through SaveBattle.
TEST(HiddenMarks, TheAutosaveWritesThemBesideItsCopy) {
    test::TempFolder folder;
    MarksFixture f;
    f.battle.combatant(3).HiddenFromPlayers = true;
    f.context.saveBattle = SaveBattle;
    test::SetAutosaveFile(f.battle, folder.File("auto.txt"));
    f.battle.State.Phase = 0;
    f.battle.State.Next_AutoSave = 10;
    for (int row = 1; row <= 3; ++row) f.battle.combatant(row).NextAction = 12;
    AdvanceClock(f.context);
    ASSERT_TRUE(std::filesystem::exists(folder.File("auto.txt")));
    MarksFixture opened;
    LoadReadable(opened.battle, folder.File("auto.txt"));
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
    std::string reason;
    ASSERT_TRUE(SaveHiddenMarks(file.battle, path, reason));

    MarksFixture f;
    f.battle.combatant(2).HiddenFromPlayers = true;
    AppendReadable(f, bytes, path);
    ASSERT_EQ(f.battle.CombatantCount, 6);
    ASSERT_NE(f.battle.combatant(4).Name, "Grûk");
    EXPECT_EQ(f.Hidden(), (std::vector<bool>{false, true, false, true, false, true}));

    // Without a side file the appended rows are shown and the others keep their marks.
    MarksFixture g;
    g.battle.combatant(1).HiddenFromPlayers = true;
    AppendReadable(g, bytes, folder.File("elsewhere.txt"));
    EXPECT_EQ(g.Hidden(), (std::vector<bool>{true, false, false, false, false, false}));
}

// A file of more than 100 combatants gives Append as many as there is room for, and its marks
// come with them: by name, for no save wrote the roster of such a file.
TEST(HiddenMarks, AppendTakesTheMarksOfAFileOfMoreThanAHundredCombatants) {
    Fixture horde;
    for (int row = 1; row <= kMaxRows; ++row)
        horde.AddCombatant(row == 2 ? "Troll" : "Goblin " + std::to_string(row));
    // One row more than a save writes: the count raised, and the last combatant's two lines again.
    std::string bytes = BattleFileText(horde.battle);
    const std::string counts = ",100,0\r\n";
    ASSERT_NE(bytes.find(counts), std::string::npos);
    bytes.replace(bytes.find(counts), counts.size(), ",101,0\r\n");
    bytes += bytes.substr(bytes.rfind("\r\n", bytes.rfind("\r\n", bytes.size() - 3) - 1) + 2);

    struct Case {
        const char* what;
        std::string marks;
        std::uintmax_t size;   // with zeros after the marks, when above their size
        bool everybodyHidden;  // the marks cannot be read
    };
    const Case cases[] = {
        {"marks by name", "VESK - hidden from players\r\nTroll\r\n", 0, false},
        {"marks too large to read", "VESK - hidden from players\r\nTroll\r\n", 40'000'000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolder folder;
        const std::string path = folder.File("horde.txt");
        test::WriteBytes(path, bytes);
        test::WriteBytes(path + ".players", c.marks);
        if (c.size > 0) std::filesystem::resize_file(path + ".players", c.size);
        MarksFixture f;
        f.screen.openFileAnswers = {path};
        AppendBattle(f.context);
        ASSERT_EQ(f.battle.CombatantCount, kMaxRows);
        ASSERT_EQ(f.battle.combatant(5).Name, "Troll");
        for (int row = 1; row <= f.battle.CombatantCount; ++row)
            EXPECT_EQ(f.battle.combatant(row).HiddenFromPlayers, row >= 4 && (c.everybodyHidden || row == 5))
                << row;
        EXPECT_EQ(f.screen.CallsOf("FileError").size(), c.everybodyHidden ? 1u : 0u);
    }
}

// Each player's link goes into the side file too, so that a bookmark works next session, even with
// nobody hidden; the links come back to their rows, or to the one combatant of their name.
TEST(HiddenMarks, PlayersLinksGoThroughSaveAndOpenWithTheMarks) {
    test::TempFolder folder;
    const std::string path = folder.File("fight.txt");
    MarksFixture f;
    f.battle.combatant(1).PlayerToken = kFirst;
    f.battle.combatant(3).PlayerToken = kSecond;
    const std::string plainText = BattleFileText(f.battle);
    std::string reason;
    ASSERT_TRUE(SaveHiddenMarks(f.battle, path, reason));
    EXPECT_EQ(BattleFileText(f.battle), plainText);
    MarksFixture opened;
    opened.battle.combatant(2).PlayerToken = kThird;  // left over from another battle
    LoadReadable(opened.battle, path);
    EXPECT_EQ(opened.Tokens(), (std::vector<std::string>{kFirst, "", kSecond}));
    EXPECT_EQ(opened.Hidden(), (std::vector<bool>{false, false, false}));

    // With a mark beside them, each keeps to its own kind.
    f.battle.combatant(2).HiddenFromPlayers = true;
    ASSERT_TRUE(SaveHiddenMarks(f.battle, path, reason));
    LoadReadable(opened.battle, path);
    EXPECT_EQ(opened.Tokens(), (std::vector<std::string>{kFirst, "", kSecond}));
    EXPECT_EQ(opened.Hidden(), (std::vector<bool>{false, true, false}));

    // No mark and no link: the side file goes.
    f.battle.combatant(2).HiddenFromPlayers = false;
    f.battle.combatant(1).PlayerToken.clear();
    f.battle.combatant(3).PlayerToken.clear();
    ASSERT_TRUE(SaveHiddenMarks(f.battle, path, reason));
    EXPECT_FALSE(std::filesystem::exists(path + ".players"));
}

// A version that knows no links reads the rows up to the links' heading and no further, so that no
// link line is ever taken for a hidden row; what it writes back hides and links as it says.
TEST(HiddenMarks, TheLinksStayApartFromTheHiddenRows) {
    MarksFixture f;
    f.battle.combatant(2).HiddenFromPlayers = true;
    f.battle.combatant(1).PlayerToken = kFirst;
    f.battle.combatant(3).PlayerToken = kSecond;
    const std::string text = HiddenMarksText(f.battle);
    const std::size_t rows = text.find("[hidden rows]\r\n");
    const std::size_t links = text.find("[player links]\r\n");
    ASSERT_NE(rows, std::string::npos);
    ASSERT_NE(links, std::string::npos);
    EXPECT_LT(rows, links);
    EXPECT_NE(text.find("\r\n2 Assassin\r\n[player links]\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.substr(links), "[player links]\r\n1 " + kFirst + " Grûk\r\n3 " + kSecond + " Orc\r\n");
    MarksFixture g;
    ApplyHiddenMarks(g.battle, text);
    EXPECT_EQ(g.Hidden(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(g.Tokens(), (std::vector<std::string>{kFirst, "", kSecond}));
}

// A side file edited by hand, or a battle file changed under it: a link goes to a row only while the
// roster is the one it was written for, else to the one combatant of its name; a malformed token, a
// token given already and a name two combatants share link nobody.
TEST(HiddenMarks, ALinkNeverGoesToAnotherCombatant) {
    MarksFixture f;  // Grûk, Assassin, Orc
    f.AddCombatant("Orc");
    const std::string header =
        "VESK - hidden from players\r\n[hidden rows]\r\nroster 9 0\r\n[player links]\r\n";
    ApplyHiddenMarks(f.battle, header + "1 " + kFirst + " Assassin\r\n" +  // another roster: by name
                                   "3 " + kSecond + " Orc\r\n" +           // two Orcs: nobody
                                   "1 short Grûk\r\n" +                    // no token
                                   "1 " + kThird + "! Grûk\r\n" +          // no token either
                                   "2 " + kFirst + " Grûk\r\n" +           // given already
                                   "x " + kThird + " Grûk\r\n");           // no row
    EXPECT_EQ(f.Tokens(), (std::vector<std::string>{"", kFirst, "", ""}));
    // The roster it was written for: by row, Orcs and all.
    f.battle.combatant(3).PlayerToken = kSecond;
    const std::string text = HiddenMarksText(f.battle);
    MarksFixture g;
    g.AddCombatant("Orc");
    ApplyHiddenMarks(g.battle, text);
    EXPECT_EQ(g.Tokens(), (std::vector<std::string>{"", kFirst, kSecond, ""}));
}

TEST(HiddenMarks, AppendBringsALinkOnceHoweverOftenItsFileIsAppended) {
    test::TempFolder folder;
    const std::string path = folder.File("party.txt");
    MarksFixture file;
    file.battle.combatant(1).PlayerToken = kFirst;
    const std::string bytes = BattleFileText(file.battle);
    std::string reason;
    ASSERT_TRUE(SaveHiddenMarks(file.battle, path, reason));
    MarksFixture f;
    f.battle.combatant(2).PlayerToken = kSecond;
    for (int times = 0; times < 2; ++times) AppendReadable(f, bytes, path);
    EXPECT_EQ(f.Tokens(), (std::vector<std::string>{"", kSecond, "", kFirst, "", "", "", "", ""}));
}

// The largest battle the format allows, everybody hidden and everybody with a link, names at their
// longest in characters of four bytes: its side file is read back whole.
TEST(HiddenMarks, TheSideFileOfAFullBattleWithLinksIsReadWhole) {
    test::TempFolder folder;
    const std::string path = folder.File("full.txt");
    Fixture f;
    std::string longest;
    for (std::size_t i = 0; i < kMaxTextCharacters; ++i) longest += "\xF0\x9D\x94\x84";
    for (int row = 1; row <= kMaxRows; ++row) {
        const std::string name =
            longest.substr(0, longest.size() - 12) + std::to_string(1000 + row).substr(1);
        Combatant& c = f.battle.combatant(f.AddCombatant(name));
        c.HiddenFromPlayers = true;
        c.PlayerToken = "Token" + std::string(17 - std::to_string(row).size(), '-') + std::to_string(row);
    }
    std::string reason;
    ASSERT_TRUE(SaveHiddenMarks(f.battle, path, reason)) << reason;
    Fixture opened;
    for (int row = 1; row <= kMaxRows; ++row) opened.AddCombatant(f.battle.combatant(row).Name);
    EXPECT_TRUE(LoadHiddenMarks(opened.battle, path, reason)) << reason;
    for (int row = 1; row <= kMaxRows; ++row) {
        EXPECT_TRUE(opened.battle.combatant(row).HiddenFromPlayers) << row;
        EXPECT_EQ(opened.battle.combatant(row).PlayerToken, f.battle.combatant(row).PlayerToken) << row;
    }
}

}  // namespace
}  // namespace vesk
