/*
 * Tests what saving a battle leaves on disk and on the screen. BattleFileText gives the exact
 * bytes, and SaveBattle puts them at a path by way of a temporary file beside it, so the tests
 * compare the file's contents, count the folder's entries to find leftovers, and read the error
 * messages and captions that the fixture's screen recorded. The SaveFailures tests start from the
 * same small battle, aim it at a path that cannot be saved to, and check that what was there is
 * unharmed.
 */
#include "actions/FileCommands.h"
#include "engine/Records.h"
#include "storage/BattleFile.h"
#include "support/Fixture.h"
#include "support/TempFolder.h"
#include "support/WithoutOverride.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

namespace vesk {
namespace {

using test::Fixture;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// The phase of -1, the AT of 1 and the hit points of 20 are what a new Fixture and AddCombatant
// give, so a change to those defaults breaks the tests that compare against this text.
const std::string kGuardFile =
    "\"KorvaTools - VESK - v1.0\"\r\n"
    "-1,0,1,1\r\n"
    "\"Guard\",0,0,0,0,0,0,0,0,0,0,1,0,\"\",20,20\r\n"
    "0,0,0,0,0,0,0,0,\"\",\"\",\"\"\r\n"
    "12,\"Gate opens\"\r\n";

TEST(BattleFileWrite, GuardAndGateGiveTheFiveLinesExactly) {
    Fixture f;
    f.AddCombatant("Guard");
    f.AddEvent(12, "Gate opens");
    EXPECT_EQ(BattleFileText(f.battle), kGuardFile);

    TempFolder folder;
    const std::string path = folder.File("guard.txt");
    f.battle.State.LastFilename = path;
    // The caption names a file only when it is registered as the own file of the current battle
    // number; LastFilename alone is not enough.
    f.battle.Files.SetOwnFile(f.battle.State.BattleNumber, f.battle.State.LastFilename);
    SaveBattle(f.context, path);
    EXPECT_EQ(ReadBytes(path), kGuardFile);
    EXPECT_TRUE(f.screen.CallsOf("FileError").empty());
    // The caption of the save is shown at once; the battle's own caption is shown with the refresh.
    EXPECT_EQ(f.screen.CallsOf("Caption"),
              (std::vector<std::string>{"Caption: Saving into file '" + path + "'..."}));
    EXPECT_EQ(f.battle.State.Caption, "VESK - guard.txt");
    EXPECT_EQ(folder.EntryCount(), 1) << "no temporary file may be left behind";
}

TEST(BattleFileWrite, QuotesAreDoubledAndTextsWrittenAsUtf8) {
    Fixture f;
    f.AddCombatant("Zoë \"Ash\"");
    f.battle.combatant(1).Notes = "a,b\r\nc";
    f.battle.State.Phase = 37;
    f.battle.State.Last_Bleeding_Phase = 0;
    const std::string text = BattleFileText(f.battle);
    // The three quotes in a row are the doubled inner quote followed by the one that closes the
    // text.
    EXPECT_NE(text.find("\r\n\"Zo\xC3\xAB \"\"Ash\"\"\",0,"), std::string::npos) << text;
    EXPECT_NE(text.find(",\"a,b\r\nc\"\r\n"), std::string::npos) << text;
    // The header takes 28 bytes: 24 characters, two quotes and the line end. The line of phase,
    // last bleeding phase and counts starts right after it.
    EXPECT_EQ(text.substr(28, 10), "37,0,1,0\r\n");
}

TEST(BattleFileWrite, AnAutosaveLeavesTheCaptionOnTheBattlesOwnFile) {
    Fixture f;
    f.AddCombatant("Guard");
    TempFolder folder;
    // The save below goes to another path, so the caption must come from this name. Its
    // backslashes count as folder separators, which leaves keep.txt.
    f.battle.State.LastFilename = "C:\\Battles\\keep.txt";
    f.battle.Files.SetOwnFile(f.battle.State.BattleNumber, f.battle.State.LastFilename);
    SaveBattle(f.context, folder.File("auto.txt"));
    EXPECT_EQ(f.battle.State.Caption, "VESK - keep.txt");
    EXPECT_EQ(ReadBytes(folder.File("auto.txt")).substr(0, 26), "\"KorvaTools - VESK - v1.0\"");

    // A battle that has no file of its own keeps the plain caption, even with a name remembered
    // from an earlier battle.
    f.battle.State.BattleNumber = f.battle.Files.FreshNumber();
    SaveBattle(f.context, folder.File("auto.txt"));
    // The own file was registered under the number before, so the fresh number has none, although
    // LastFilename still holds keep.txt.
    EXPECT_EQ(f.battle.State.Caption, "VESK");
}

TEST(BattleFileWrite, ReplacingAFileKeepsNoTraceOfTheOldContents) {
    Fixture f;
    f.AddCombatant("Guard");
    f.AddEvent(12, "Gate opens");
    TempFolder folder;
    const std::string path = folder.File("battle.txt");
    // The old contents are far longer than the new, so writing over them without cutting the file
    // would leave a tail of x.
    WriteBytes(path, std::string(5000, 'x'));
    SaveBattle(f.context, path);
    EXPECT_EQ(ReadBytes(path), kGuardFile);
    EXPECT_EQ(folder.EntryCount(), 1);
}

// Each failure names its stage and the path, with the critical icon, and damages nothing.
struct SaveFailure {
    const char* what;
    const char* stage;
};

class SaveFailures : public ::testing::Test {
protected:
    void SetUp() override {
        f.AddCombatant("Guard");
        f.AddEvent(12, "Gate opens");
    }
    // Expects exactly one message. The stage brings its own leading blank, since it is joined
    // directly to "Error".
    void ExpectReported(const std::string& path, const std::string& stage) {
        EXPECT_EQ(f.screen.CallsOf("FileError"),
                  std::vector<std::string>{"FileError: Error" + stage + " " + path + " [VESK]"});
    }
    Fixture f;
    TempFolder folder;
};

TEST_F(SaveFailures, AMissingFolderFailsWhileOpening) {
    const std::string path = folder.File("no such folder/battle.txt");
    SaveBattle(f.context, path);
    ExpectReported(path, " opening file");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "no such folder"));
}

TEST_F(SaveFailures, AReadOnlyFileIsNeitherReplacedNorChanged) {
    const std::string path = folder.File("locked.txt");
    const std::string old = "\"KorvaTools - VESK - v1.0\"\r\n-1,0,0,0\r\n";
    WriteBytes(path, old);
    // The folder stays writable, and on POSIX systems a rename over a file needs write permission
    // on the folder only. The refusal must therefore come from the file's own permissions.
    std::filesystem::permissions(path,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    SaveBattle(f.context, path);
    ExpectReported(path, " opening file");
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(folder.EntryCount(), 1);
}

// The file itself could be written, but the save goes through a temporary file beside it, and the
// folder takes none: the message says so.
TEST_F(SaveFailures, AFileInAReadOnlyFolderKeepsItsContentsAndTheMessageSaysWhy) {
    const std::string path = folder.File("battle.txt");
    WriteBytes(path, "old contents");
    std::filesystem::permissions(folder.path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    test::WithoutOverridingPermissions([&] {
        // Shows that the file is not the obstacle, so the error can only come from the folder. A
        // failed ASSERT leaves just this lambda, and the checks after it still run.
        ASSERT_EQ(::access(path.c_str(), W_OK), 0) << "the file itself is writable";
        SaveBattle(f.context, path);
    });
    EXPECT_EQ(f.screen.CallsOf("FileError"),
              std::vector<std::string>{"FileError: Error opening file " + path +
                                       ": no temporary file can be made beside it to save through "
                                       "(Permission denied) [VESK]"});
    EXPECT_EQ(ReadBytes(path), "old contents");
    EXPECT_EQ(folder.EntryCount(), 1);
}

TEST_F(SaveFailures, AFolderAsTargetFailsWhileOpening) {
    SaveBattle(f.context, folder.path().string());
    ExpectReported(folder.path().string(), " opening file");
    EXPECT_TRUE(std::filesystem::is_directory(folder.path()));
}

// Only a regular file is replaced; a device is refused before anything is written to it.
TEST_F(SaveFailures, ADeviceIsRefusedWhileOpening) {
    if (!std::filesystem::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    // Linux lets /dev/full be opened but fails each write to it for lack of space. An error at the
    // opening stage thus shows that the save stopped before writing.
    SaveBattle(f.context, "/dev/full");
    ExpectReported("/dev/full", " opening file");
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

TEST_F(SaveFailures, AnEmptyFileNameFailsWhileOpening) {
    EXPECT_FALSE(SaveBattle(f.context, ""));
    // With an empty path the message has two blanks in a row: "Error opening file  [VESK]".
    ExpectReported("", " opening file");
}

TEST_F(SaveFailures, TheCaptionReturnsToTheOwnFileAfterAFailure) {
    f.battle.State.LastFilename = "/somewhere/own.txt";
    f.battle.Files.SetOwnFile(f.battle.State.BattleNumber, f.battle.State.LastFilename);
    SaveBattle(f.context, folder.File("missing/x.txt"));
    EXPECT_EQ(f.battle.State.Caption, "VESK - own.txt");
}

std::string Repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// A name near the system's limit of 255 bytes is saved like any other: the temporary file's name
// beside it must fit that limit too, also where the name is cut inside a character of several bytes.
TEST(BattleFileWrite, ANameOfUpTo255BytesIsSaved) {
    // The name in two-byte letters is 1 + 250 + 4 = 255 bytes long. Its leading n puts each of
    // those letters at an odd offset, so a cut after an even number of bytes among them falls
    // inside a letter.
    const std::vector<std::pair<const char*, std::string>> names = {
        {"247 bytes", std::string(243, 'n') + ".txt"},
        {"251 bytes", std::string(247, 'n') + ".txt"},
        {"255 bytes", std::string(251, 'n') + ".txt"},
        {"255 bytes of two-byte letters", "n" + Repeated("\xC3\xA9", 125) + ".txt"},
    };
    for (const auto& [what, name] : names) {
        SCOPED_TRACE(what);
        ASSERT_LE(name.size(), 255u);
        Fixture f;
        f.AddCombatant("Guard");
        f.AddEvent(12, "Gate opens");
        TempFolder folder;
        const std::string path = folder.File(name);
        EXPECT_TRUE(SaveBattle(f.context, path));
        EXPECT_TRUE(f.screen.CallsOf("FileError").empty());
        EXPECT_EQ(ReadBytes(path), kGuardFile);
        EXPECT_EQ(folder.EntryCount(), 1) << "no temporary file may be left behind";
    }
}

TEST(BattleFileWrite, ALinkedFileIsReplacedAndTheLinkKept) {
    Fixture f;
    f.AddCombatant("Guard");
    f.AddEvent(12, "Gate opens");
    TempFolder folder;
    const std::string real = folder.File("real.txt");
    const std::string link = folder.File("link.txt");
    WriteBytes(real, "old");
    std::filesystem::create_symlink(real, link);
    SaveBattle(f.context, link);
    // Renaming the new file over the link itself would turn the link into a regular file and leave
    // "old" in the real one; the two checks catch both.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadBytes(real), kGuardFile);
}

}  // namespace
}  // namespace vesk
