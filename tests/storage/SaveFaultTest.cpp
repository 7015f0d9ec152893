/*
 * Saves a small battle to targets that cannot take it and checks what the program reports and what
 * it leaves untouched. SetUp builds the battle and one broken target for each row of kFaults, or
 * skips the row where the machine cannot provide it. Both parameterized tests then point the
 * battle at path_, copy it, run the save under FinishesUnaided and give the copy to
 * ExpectNothingLost. The copy has to come after the path is set and before the save runs, or the
 * comparison would measure the wrong change.
 */
#include "actions/FileCommands.h"
#include "engine/Battle.h"
#include "engine/Clock.h"
#include "engine/Text.h"
#include "storage/BattleFile.h"
#include "support/Fifo.h"
#include "support/Fixture.h"
#include "support/SmallDisk.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vesk {
namespace {

using test::FinishesUnaided;
using test::Fixture;
using test::ReadBytes;
using test::SmallDisk;
using test::TempFolder;
using test::WriteBytes;

// Holds no combatant or event rows, unlike the battle built in SetUp, so a save that replaced the
// old file would show up in a byte comparison.
const std::string kPrevious = "\"KorvaTools - VESK - v1.0\"\r\n-1,0,0,0\r\n";

enum class Fault { MissingFolder, FolderInPlace, ReadOnlyDisk, FullDisk, Device, Fifo };

struct FaultCase {
    const char* name;
    Fault fault;
    // Starts with a space because Expected() appends it directly to "Error".
    const char* stage;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const FaultCase& fault, std::ostream* out) {
    *out << fault.name;
}

// A full disk is the one fault that shows up while writing. /dev/full can be opened and fails on
// write, yet its row expects the opening stage, so the save has to turn the device away before
// writing.
const FaultCase kFaults[] = {
    {"MissingFolder", Fault::MissingFolder, " opening file"},
    {"FolderInPlace", Fault::FolderInPlace, " opening file"},
    {"ReadOnlyDisk", Fault::ReadOnlyDisk, " opening file"},
    {"FullDisk", Fault::FullDisk, " writing to file"},
    {"Device", Fault::Device, " opening file"},
    {"Fifo", Fault::Fifo, " opening file"},
};

// Each fault is met twice: by the game master's Save and by the clock's autosave. Either way it is
// reported with its stage and path, the battle in memory stays as it was, and a file that was
// there before keeps every byte.
class SaveFaults : public ::testing::TestWithParam<FaultCase> {
protected:
    void SetUp() override {
        f.AddCombatant("Guard");
        // The clock test depends on these numbers: from phase 0, with an autosave due at 10, the
        // first advance passes 10 and stops at 12, where Guard acts. The Orc at 30 and the event
        // at 40 stay ahead.
        f.battle.combatant(1).NextAction = 12;
        f.battle.combatant(1).WS = 7;
        f.AddCombatant("Orc", -3, 25);
        f.battle.combatant(2).NextAction = 30;
        f.battle.combatant(2).MustParry = "0 2,";
        f.AddEvent(40, "Gate \"opens\"");
        f.battle.State.Phase = 0;
        f.battle.State.Next_AutoSave = 10;
        f.battle.State.LastFilename = "/battles/own.txt";
        f.battle.Files.SetOwnFile(f.battle.State.BattleNumber, f.battle.State.LastFilename);
        f.battle.Prefs.AutoFetch = false;

        switch (GetParam().fault) {
            case Fault::MissingFolder:
                path_ = folder_.File("no such folder/battle.txt");
                break;
            case Fault::FolderInPlace:
                path_ = folder_.File("battle.txt");
                std::filesystem::create_directory(path_);
                // The file inside gives previous_ something to check: the folder must survive
                // together with its contents.
                WriteBytes(path_ + "/inside.txt", kPrevious);
                previous_ = path_ + "/inside.txt";
                break;
            case Fault::ReadOnlyDisk:
            case Fault::FullDisk:
                disk_.emplace(folder_.path() / "disk");
                // Skipping in SetUp returns at once and also keeps the test body from running, so
                // path_ may stay empty here.
                if (!disk_->WhyNot().empty()) GTEST_SKIP() << disk_->WhyNot();
                path_ = disk_->File("battle.txt");
                previous_ = path_;
                // The old file must be written before the disk is filled or made read-only;
                // afterwards this write would meet the very fault under test.
                WriteBytes(path_, kPrevious);
                if (GetParam().fault == Fault::FullDisk) {
                    disk_->Fill();
                } else {
                    ASSERT_TRUE(disk_->MakeReadOnly()) << std::strerror(errno);
                    // Root passes ordinary permission bits, but a read-only file system refuses
                    // even root. Without this check the save might succeed and the test would
                    // blame the wrong thing.
                    ASSERT_NE(::access(path_.c_str(), W_OK), 0) << "root could still write the file";
                }
                // Counted after the disk is prepared, so whatever Fill() added is included and any
                // later difference comes from the save.
                entries_ = disk_->EntryCount();
                break;
            case Fault::Device:
                if (!std::filesystem::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full here";
                path_ = "/dev/full";
                break;
            case Fault::Fifo:
                // Opening a FIFO for writing blocks until a reader appears, which is why both
                // tests run the save through FinishesUnaided.
                fifo_.emplace(folder_.File("pipe.txt"));
                ASSERT_TRUE(fifo_->Made()) << std::strerror(errno);
                path_ = fifo_->path();
                break;
        }
    }

    // For the Device row this gives "FileError: Error opening file /dev/full [VESK]". The list has
    // one element, so comparing against it also proves that the fault was reported exactly once.
    std::vector<std::string> Expected() const {
        return {"FileError: Error" + std::string(GetParam().stage) + " " + path_ + " [VESK]"};
    }

    void ExpectNothingLost(const Battle& before) {
        // The counts are asserted first because the loops below index rows, starting at 1, up to
        // the old count. A failed assertion leaves this helper but not the test that called it.
        ASSERT_EQ(f.battle.CombatantCount, before.CombatantCount);
        ASSERT_EQ(f.battle.EventCount, before.EventCount);
        for (int row = 1; row <= before.CombatantCount; ++row)
            EXPECT_EQ(f.battle.combatant(row), before.combatant(row)) << "combatant " << row;
        for (int row = 1; row <= before.EventCount; ++row)
            EXPECT_EQ(f.battle.event(row), before.event(row)) << "event " << row;
        EXPECT_EQ(f.battle.State.LastFilename, before.State.LastFilename);
        EXPECT_EQ(f.battle.State.LogText.Text(), before.State.LogText.Text());
        if (!previous_.empty()) {
            EXPECT_EQ(ReadBytes(previous_), kPrevious);
        }
        // No half-written temporary file is left beside the target.
        if (disk_) {
            EXPECT_EQ(disk_->EntryCount(), entries_);
        }
        if (GetParam().fault == Fault::MissingFolder) {
            // The save must not create the missing folder to make its target reachable.
            EXPECT_FALSE(std::filesystem::exists(folder_.path() / "no such folder"));
        }
        if (fifo_) {
            EXPECT_TRUE(fifo_->StillAFifo());
            // The FIFO itself is the one entry expected in the folder.
            EXPECT_EQ(folder_.EntryCount(), 1) << "no temporary file beside the FIFO";
        }
        if (GetParam().fault == Fault::FolderInPlace) {
            EXPECT_TRUE(std::filesystem::is_directory(path_));
            EXPECT_EQ(folder_.EntryCount(), 1);
        }
    }

    Fixture f;
    TempFolder folder_;
    // Declared after folder_, so the disk and the FIFO are destroyed before the folder that
    // contains them.
    std::optional<SmallDisk> disk_;
    std::optional<test::Fifo> fifo_;
    std::string path_;
    // The file that holds kPrevious, or empty for the faults that have no earlier file; the byte
    // checks are then passed over.
    std::string previous_;
    int entries_ = 0;
};

TEST_P(SaveFaults, SaveReportsTheStageAndLosesNothing) {
    f.battle.State.LastFilename = path_;
    f.battle.Files.SetOwnFile(f.battle.State.BattleNumber, f.battle.State.LastFilename);
    const Battle before = f.battle;
    EXPECT_TRUE(FinishesUnaided(path_, [&] { SaveCurrent(f.context); })) << "Save blocked on " << path_;
    EXPECT_EQ(f.screen.CallsOf("FileError"), Expected());
    // The caption names the target even though the save failed.
    EXPECT_EQ(f.battle.State.Caption, "VESK - " + FileTitle(path_));
    ExpectNothingLost(before);
}

TEST_P(SaveFaults, AFailedAutosaveLetsTheClockFinishItsAdvance) {
    // The clock reaches the save through this hook in the context, so the real function is plugged
    // in here.
    f.context.saveBattle = SaveBattle;
    test::SetAutosaveFile(f.battle, path_);
    const Battle before = f.battle;
    EXPECT_TRUE(FinishesUnaided(path_, [&] { AdvanceClock(f.context); }))
        << "the autosave blocked on " << path_;

    EXPECT_EQ(f.screen.CallsOf("FileError"), Expected());
    EXPECT_TRUE(f.screen.CallsOf("ChooseAutosaveFile").empty()) << "the autosave file was already chosen";
    EXPECT_EQ(f.battle.State.Phase, 12);
    EXPECT_EQ(f.battle.State.Acting_Combatant, 1);
    // The due time moves on by 10 even though the save failed; otherwise the autosave would still
    // be due at 10.
    EXPECT_EQ(f.battle.State.Next_AutoSave, 20);
    EXPECT_EQ(test::AutosaveFileOf(f.battle), path_) << "the next autosave tries the same file again";
    EXPECT_EQ(f.battle.State.ActionText, "Guard");
    EXPECT_EQ(f.battle.State.WsText, "7");
    // All the advance asks of the screen: the caption of the save, then the fault.
    std::vector<std::string> asked = {"Caption: Saving into file '" + path_ + "'..."};
    const std::vector<std::string> faults = Expected();
    asked.insert(asked.end(), faults.begin(), faults.end());
    // Compares the whole call log in order, so an extra question or message to the screen fails
    // the test too.
    EXPECT_EQ(f.screen.calls, asked);
    EXPECT_EQ(f.battle.State.Caption, "VESK - own.txt") << "the caption goes back to the battle's own file";
    ExpectNothingLost(before);

    // The next due autosave meets the same fault and reports it again; the clock still moves on.
    f.battle.combatant(1).NextAction = 25;
    // Guard at 25 still comes before the Orc at 30, and the advance passes the autosave due at 20.
    // The call log keeps growing, hence two faults in total.
    EXPECT_TRUE(FinishesUnaided(path_, [&] { AdvanceClock(f.context); }));
    EXPECT_EQ(f.screen.CallsOf("FileError").size(), 2u);
    EXPECT_EQ(f.battle.State.Phase, 25);
    EXPECT_EQ(f.battle.State.Acting_Combatant, 1);
    EXPECT_EQ(f.battle.State.Next_AutoSave, 30);
    // ExpectNothingLost no longer fits here, since the copy still has Guard's next action at 12.
    if (!previous_.empty()) {
        EXPECT_EQ(ReadBytes(previous_), kPrevious);
    }
}

// The lambda appends the case name to each test name, as in
// Targets/SaveFaults.SaveReportsTheStageAndLosesNothing/FullDisk. GoogleTest needs these names to
// be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Targets, SaveFaults, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<FaultCase>& param) { return param.param.name; });

// Once the disk has room again, the same save goes through: a failure leaves nothing in the way.
TEST(SaveFault, ASaveSucceedsOnceTheFullDiskHasRoomAgain) {
    TempFolder folder;
    SmallDisk disk(folder.path() / "disk");
    if (!disk.WhyNot().empty()) GTEST_SKIP() << disk.WhyNot();
    Fixture f;
    f.AddCombatant("Guard");
    const std::string path = disk.File("battle.txt");
    WriteBytes(path, kPrevious);
    disk.Fill();
    SaveBattle(f.context, path);
    ASSERT_EQ(f.screen.CallsOf("FileError").size(), 1u);
    EXPECT_EQ(ReadBytes(path), kPrevious);

    // Frees the space again; the name has to match the file that Fill() creates.
    std::filesystem::remove(disk.File("filler"));
    SaveBattle(f.context, path);
    // Still the one fault from the first attempt, so the second save reported none.
    EXPECT_EQ(f.screen.CallsOf("FileError").size(), 1u);
    EXPECT_EQ(ReadBytes(path), BattleFileText(f.battle));
    // With the filler gone, battle.txt is the only entry; a temporary file left by either save
    // would make it two.
    EXPECT_EQ(disk.EntryCount(), 1);
}

}  // namespace
}  // namespace vesk
