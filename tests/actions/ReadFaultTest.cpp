#include "actions/FileCommands.h"
#include "engine/Battle.h"
#include "storage/BattleFile.h"
#include "support/FailingStream.h"
#include "support/Fifo.h"
#include "support/Fixture.h"
#include "support/LogRtf.h"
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
using test::TempFolder;
using test::WriteBytes;

const std::string kHeaderLine = "\"KorvaTools - VESK - v1.0\"\r\n";
const std::string kGuardRows =
    "\"Guard\",0,0,0,0,0,0,0,0,0,0,1,0,\"\",20,20\r\n"
    "0,0,0,0,0,0,0,0,\"\",\"\",\"\"\r\n";

// Whether reading the first bytes of path fails in the system itself (as /proc/self/mem does:
// nothing is mapped at address 0).
bool ReadFailsAtOnce(const char* path) {
    const int fd = ::open(path, O_RDONLY);
    if (fd < 0) return false;
    char byte = 0;
    const bool failed = ::read(fd, &byte, 1) < 0;
    ::close(fd);
    return failed;
}

enum class Source { Missing, Folder, Fifo, Device, FailingRead, Empty, OtherFormat };

struct FaultCase {
    const char* name;
    Source source;
    const char* message;  // "opening", "reading" or "format"
};

void PrintTo(const FaultCase& fault, std::ostream* out) {
    *out << fault.name;
}

const FaultCase kFaults[] = {
    {"Missing", Source::Missing, "opening"},
    {"Folder", Source::Folder, "opening"},
    {"Fifo", Source::Fifo, "opening"},
    {"Device", Source::Device, "opening"},
    {"FailingRead", Source::FailingRead, "reading"},
    {"Empty", Source::Empty, "reading"},
    {"OtherFormat", Source::OtherFormat, "format"},
};

// What Open and Append must leave as it was when they refuse a file.
struct Snapshot {
    std::string file;
    BattleState state;
    std::string caption;
    std::string autosaveFile;

    explicit Snapshot(const Fixture& f)
        : file(BattleFileText(f.battle)),
          state(f.battle.State),
          caption(f.battle.State.Caption),
          autosaveFile(test::AutosaveFileOf(f.battle)) {}
};

void ExpectUnchanged(const Fixture& f, const Snapshot& before) {
    EXPECT_EQ(BattleFileText(f.battle), before.file);
    const BattleState& state = f.battle.State;
    EXPECT_EQ(state.LogText.Text(), before.state.LogText.Text());
    EXPECT_EQ(state.Phase, before.state.Phase);
    EXPECT_EQ(state.Next_AutoSave, before.state.Next_AutoSave);
    EXPECT_EQ(state.Last_Bleeding_Phase, before.state.Last_Bleeding_Phase);
    EXPECT_EQ(state.Acting_Combatant, before.state.Acting_Combatant);
    EXPECT_EQ(state.LastFilename, before.state.LastFilename);
    EXPECT_EQ(state.BattleNumber, before.state.BattleNumber) << "still the same battle";
    EXPECT_EQ(test::AutosaveFileOf(f.battle), before.autosaveFile);
    EXPECT_EQ(f.battle.State.Caption, before.caption);
    EXPECT_EQ(f.battle.State.ActionText, before.state.ActionText);
    EXPECT_EQ(f.battle.State.SelectedIndex, before.state.SelectedIndex) << "the editor stays";
    EXPECT_EQ(f.dice.Used(), 0u);
}

// A running battle for the reads that fail, which must leave it as it is.
void SetUpBattle(Fixture& f) {
    f.AddCombatant("Guard");
    f.battle.combatant(1).NextAction = 34;
    f.battle.State.Phase = 30;
    f.battle.State.Acting_Combatant = 1;
    test::SetOwnFile(f.battle, "/battles/own.txt");
    f.battle.State.LogText.Replace(test::LogEntry(30, "Guard attacked."));
    f.battle.State.Caption = "VESK - own.txt";
    f.battle.State.ActionText = "Guard";
    f.battle.State.SelectedIndex = 1;
}

void OpenOrAppend(Fixture& f, bool append, const std::string& path) {
    f.screen.openFileAnswers = {path};
    if (append) {
        AppendBattle(f.context);
    } else {
        // The battle is not in its file: not saving it is what lets the file be opened.
        f.screen.yesNoCancelAnswers = {Answer::No};
        OpenBattle(f.context);
    }
}

// A file that cannot be read, is no regular file, or is refused at its header is reported at once,
// and neither Open nor Append changes anything: not the tables, not the log, not the clock.
class ReadFaults : public ::testing::TestWithParam<FaultCase> {
protected:
    void SetUp() override {
        f.AddCombatant("Guard");
        f.AddCombatant("Orc", 12, 25);
        f.battle.combatant(1).NextAction = 34;
        f.battle.combatant(2).NextAction = 41;
        f.AddEvent(45, "Gate opens");
        f.battle.State.Phase = 30;
        f.battle.State.Acting_Combatant = 1;
        f.battle.State.Next_AutoSave = 40;
        test::SetOwnFile(f.battle, "/battles/own.txt");
        test::SetAutosaveFile(f.battle, "/battles/auto.txt");
        f.battle.State.LogText.Replace(test::LogEntry(30, "Guard attacked."));
        f.battle.State.Caption = "VESK - own.txt";
        f.battle.State.ActionText = "Guard";
        f.battle.State.SelectedIndex = 1;

        switch (GetParam().source) {
            case Source::Missing:
                path_ = folder_.File("gone.txt");
                break;
            case Source::Folder:
                path_ = folder_.File("battles");
                std::filesystem::create_directory(path_);
                break;
            case Source::Fifo:
                fifo_.emplace(folder_.File("pipe.txt"));
                ASSERT_TRUE(fifo_->Made()) << std::strerror(errno);
                path_ = fifo_->path();
                break;
            case Source::Device:
                path_ = "/dev/null";
                break;
            case Source::FailingRead:
                path_ = "/proc/self/mem";
                if (!ReadFailsAtOnce(path_.c_str())) GTEST_SKIP() << path_ << " reads here";
                break;
            case Source::Empty:
                path_ = folder_.File("empty.txt");
                WriteBytes(path_, "");
                break;
            case Source::OtherFormat:
                path_ = folder_.File("letter.txt");
                WriteBytes(path_, "\"Dear Sir\"\r\n-1,0,1,0\r\n" + kGuardRows);
                break;
        }
    }

    std::vector<std::string> Expected() const {
        const std::string message = GetParam().message;
        if (message == "format") return {"RuleBroken: Error: file is of incorrect format. [VESK]"};
        return {"FileError: Error " + message + (message == "opening" ? " file " : " from file ") + path_ +
                " [VESK]"};
    }

    std::vector<std::string> Reports() const {
        std::vector<std::string> reports = f.screen.CallsOf("FileError");
        for (const std::string& call : f.screen.CallsOf("RuleBroken")) reports.push_back(call);
        return reports;
    }

    Fixture f;
    TempFolder folder_;
    std::optional<test::Fifo> fifo_;
    std::string path_;
};

TEST_P(ReadFaults, OpenReportsAndChangesNothing) {
    const Snapshot before(f);
    // The battle is not in its file: not saving it is what lets the file be opened.
    f.screen.yesNoCancelAnswers = {Answer::No};
    f.screen.openFileAnswers = {path_};
    EXPECT_TRUE(FinishesUnaided(path_, [&] { OpenBattle(f.context); })) << "Open blocked on " << path_;
    EXPECT_EQ(f.screen.CallsOf("AskYesNoCancel").size(), 1u);
    EXPECT_EQ(Reports(), Expected());
    ExpectUnchanged(f, before);
    if (fifo_) {
        EXPECT_TRUE(fifo_->StillAFifo());
    }
}

TEST_P(ReadFaults, AppendReportsAndChangesNothing) {
    const Snapshot before(f);
    f.screen.openFileAnswers = {path_};
    EXPECT_TRUE(FinishesUnaided(path_, [&] { AppendBattle(f.context); })) << "Append blocked on " << path_;
    EXPECT_EQ(Reports(), Expected());
    ExpectUnchanged(f, before);
}

INSTANTIATE_TEST_SUITE_P(Files, ReadFaults, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<FaultCase>& param) { return param.param.name; });

// Append reads the whole file before it adds anything: a file that fails after its header adds
// no combatant, rolls no initiative and leaves the log and the clock alone.
TEST(AppendFault, AFileThatFailsPartWayAddsNothing) {
    const std::string orc =
        "\"Orc\",3,0,0,2,0,1,0,0,0,0,1,0,\"\",20,20\r\n0,0,0,0,0,0,0,0,\"\",\"\",\"\"\r\n";
    const std::string full = kHeaderLine + "0,0,2,1\r\n" + kGuardRows + orc + "5,\"Wave\"\r\n";
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"cut in the second combatant", full.substr(0, full.find("\"Orc\"") + 12)},
        {"cut before the event", full.substr(0, full.find("5,\"Wave\""))},
        {"unclosed event text", full.substr(0, full.size() - 3)},
        {"number past 16 bits",
         kHeaderLine + "0,0,2,1\r\n" + kGuardRows + "\"Orc\",32768" + orc.substr(7) + "5,\"W\"\r\n"},
        {"more events counted", kHeaderLine + "0,0,2,3\r\n" + kGuardRows + orc + "5,\"Wave\"\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        Fixture f;
        SetUpBattle(f);
        f.AddEvent(40, "Horn");
        const Snapshot before(f);
        const std::string path = folder.File("cut.txt");
        WriteBytes(path, c.text);
        OpenOrAppend(f, true, path);
        EXPECT_EQ(f.screen.CallsOf("FileError"),
                  std::vector<std::string>{"FileError: Error reading from file " + path + " [VESK]"});
        ExpectUnchanged(f, before);
    }
}

// A file far larger than any battle is refused before it is read, with a message of its own, even
// when it begins as a battle file: it could hold no battle, and reading it could take the memory
// the running battle lives in.
TEST(LargeFiles, OpenAndAppendRefuseAFileFarLargerThanAnyBattleUnread) {
    TempFolder folder;
    const std::string path = folder.File("huge.txt");
    WriteBytes(path, kHeaderLine + "0,0,1,0\r\n" + kGuardRows);
    // Sparse: it takes no room on the disk.
    std::filesystem::resize_file(path, kMaxBattleFileBytes + 1);
    for (const bool append : {false, true}) {
        SCOPED_TRACE(append ? "Append" : "Open");
        Fixture f;
        SetUpBattle(f);
        const Snapshot before(f);
        OpenOrAppend(f, append, path);
        EXPECT_EQ(
            f.screen.CallsOf("RuleBroken"),
            std::vector<std::string>{"RuleBroken: Error: file is too large to be a battle file. [VESK]"});
        EXPECT_TRUE(f.screen.CallsOf("FileError").empty());
        ExpectUnchanged(f, before);
    }
}

// A read that the system fails part-way (a failing USB stick, a dropped network share) is never
// taken for the whole file, wherever it breaks off, after the last byte too: Open and Append report
// it and leave the battle as it was.
TEST(ReadBreaksOff, OpenAndAppendReportItAndChangeNothing) {
    // Long notes, so that the file is read in several pieces.
    const std::string orc = "\"Orc\",3,0,0,2,0,1,0,0,0,0,1,0,\"\",20,20\r\n0,0,0,0,0,0,0,0,\"\",\"\",\"" +
                            std::string(200'000, 'n') + "\"\r\n";
    // Blank lines after the last record, as some editors leave them: a read that fails among them
    // still fails.
    const std::string file =
        kHeaderLine + "12,0,2,1\r\n" + kGuardRows + orc + "5,\"Wave\"\r\n" + std::string(100'000, '\n');
    const std::string path = "/media/stick/battle.txt";
    const std::pair<const char*, std::size_t> breaks[] = {
        {"at the first byte", 0},
        {"inside the header", 10},
        {"after the header", kHeaderLine.size()},
        {"inside a combatant", file.find("\"Orc\"") + 20},
        {"inside its notes", file.find("nnnn") + 50'000},
        {"after the last record", file.size() - 1000},
        {"before the last byte", file.size() - 1},
        {"after the last byte", file.size()},
    };
    for (const auto& [where, good] : breaks) {
        for (const bool append : {false, true}) {
            SCOPED_TRACE(std::string(where) + (append ? ", Append" : ", Open"));
            Fixture f;
            SetUpBattle(f);
            const Snapshot before(f);
            std::vector<std::string> opened;
            f.context.openFile = [&, good = good](const std::string& name) -> std::unique_ptr<std::istream> {
                opened.push_back(name);
                return std::make_unique<test::FailingReadStream>(file, good);
            };
            OpenOrAppend(f, append, path);
            EXPECT_EQ(opened, std::vector<std::string>{path});
            EXPECT_EQ(f.screen.CallsOf("FileError"),
                      std::vector<std::string>{"FileError: Error reading from file " + path + " [VESK]"});
            ExpectUnchanged(f, before);
        }
    }
    // The same stream, when it does not fail, is read whole.
    Fixture f;
    f.context.openFile = [&](const std::string&) -> std::unique_ptr<std::istream> {
        return std::make_unique<test::FailingReadStream>(file, std::string::npos);
    };
    OpenOrAppend(f, false, path);
    EXPECT_TRUE(f.screen.CallsOf("FileError").empty());
    EXPECT_EQ(f.battle.CombatantCount, 2);
    EXPECT_EQ(f.battle.EventCount, 1);
}

// A large file of another kind is refused from its first bytes: the rest is never read, so that a
// stream failing after them still gives the format's message.
TEST(LargeFiles, AnotherKindOfFileIsRefusedFromItsFirstBytes) {
    std::string letter;
    while (letter.size() < 1'000'000) letter += "\"Dear Sir\",\"I write to you about the Orcs.\"\r\n";
    for (const bool append : {false, true}) {
        SCOPED_TRACE(append ? "Append" : "Open");
        Fixture f;
        SetUpBattle(f);
        const Snapshot before(f);
        f.context.openFile = [&](const std::string&) -> std::unique_ptr<std::istream> {
            return std::make_unique<test::FailingReadStream>(letter, 65536);
        };
        OpenOrAppend(f, append, "/battles/letter.txt");
        EXPECT_EQ(f.screen.CallsOf("RuleBroken"),
                  std::vector<std::string>{"RuleBroken: Error: file is of incorrect format. [VESK]"});
        EXPECT_TRUE(f.screen.CallsOf("FileError").empty());
        ExpectUnchanged(f, before);
    }
}

}  // namespace
}  // namespace vesk
