/*
 * Runs JournalWriter on real files and reads the result back with ReadJournal. Append and Rewrite
 * queue work and return a ticket; WaitSynced waits for one ticket, Flush for what is queued, and a
 * handler receives the reason when writing fails. The tests follow a journal from its creation
 * through grouped keystrokes and rewrites to its end, by Close or without it, and then through
 * folders and disks that refuse it. Those that need an immutable folder or a small disk are
 * skipped where the system offers none.
 */
#include "storage/JournalWriter.h"

#include "support/SmallDisk.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace vesk {
namespace {

using namespace std::chrono_literals;
using test::ReadBytes;
using test::SmallDisk;
using test::TempFolder;
using Urgency = JournalWriter::Urgency;

// What the writer told of its failures.
struct Failures {
    // Guards reasons, since the handler may run on another thread while the test calls Told.
    std::mutex mutex;
    std::vector<std::string> reasons;
    // The handler keeps a pointer to this object, so a Failures must outlive the writer it is
    // given to. The tests declare it before the writer, which destroys it afterwards.
    JournalWriter::FailureHandler Handler() {
        return [this](const std::string& reason) {
            const std::lock_guard lock(mutex);
            reasons.push_back(reason);
        };
    }
    // Returns a copy made under the lock, so the caller compares it without holding the mutex.
    std::vector<std::string> Told() {
        const std::lock_guard lock(mutex);
        return reasons;
    }
};

// Gives the whole records and drops a torn tail silently; a test that cares about damage or the
// closing mark has to look at JournalContents itself.
std::vector<JournalRecord> Read(const std::string& path) {
    return ReadJournal(ReadBytes(path)).records;
}

TEST(JournalWriter, WritesEveryRecordInOrderAndKeepsTheJournalAsACrashWouldLeaveIt) {
    TempFolder folder;
    const std::string path = folder.File("running-1-1.journal");
    Failures failures;
    std::vector<JournalRecord> expected;
    {
        JournalWriter writer(path, failures.Handler());
        EXPECT_EQ(ReadBytes(path), kJournalMagic) << "the journal exists from the start";
        for (int i = 0; i < 50; ++i) {
            // Kinds go round 1, 2, 3 and lengths grow from 0 to 1813 bytes (49 * 37), so an empty
            // payload is among them and a record out of place would show.
            expected.push_back(
                {static_cast<std::uint8_t>(1 + i % 3),
                 std::string(static_cast<std::size_t>(i * 37), static_cast<char>('a' + i % 26))});
            const std::uint64_t ticket = writer.Append(expected.back().kind, expected.back().payload,
                                                       i % 2 ? Urgency::Keystroke : Urgency::Command);
            // Tickets count up from 1 whatever the urgency, which leaves 0 free to mean that a
            // record was not taken.
            EXPECT_EQ(ticket, static_cast<std::uint64_t>(i + 1));
        }
        // A long record (a whole table's step) between short ones.
        expected.push_back({4, std::string(300 * 1024, 'L')});
        writer.Append(4, expected.back().payload);
        expected.push_back({2, "after the long one"});
        writer.Append(2, expected.back().payload);
        writer.Flush();
        // Fifty short records, the long one and the one after it: the last ticket is 52.
        EXPECT_EQ(writer.Synced(), 52u);
        EXPECT_TRUE(writer.Working());
        EXPECT_EQ(writer.Bytes(), std::filesystem::file_size(path));
        EXPECT_EQ(Read(path), expected);
        // Neither a Flush nor a command follows this keystroke, so it is up to the writer's
        // destructor to bring it to disk.
        writer.Append(9, "queued last", Urgency::Keystroke);
        expected.push_back({9, "queued last"});
    }
    // Ending without Close writes what was queued and leaves the journal for the next start.
    EXPECT_EQ(Read(path), expected);
    EXPECT_TRUE(failures.Told().empty());
    // The journal alone: the file it was first written to, under the .new name, is gone.
    EXPECT_EQ(folder.EntryCount(), 1);
}

TEST(JournalWriter, ARewriteReplacesEverythingBeforeItAndStaysLocked) {
    TempFolder folder;
    const std::string path = folder.File("running-1-1.journal");
    Failures failures;
    JournalWriter writer(path, failures.Handler());
    for (int i = 0; i < 20; ++i) writer.Append(2, "step " + std::to_string(i));
    // Whether the twenty steps have reached the disk by now does not matter, as the rewrite stands
    // in for all of them. The step appended next must land behind the new records, not be lost
    // with the old ones.
    writer.Rewrite({{1, "the battle now"}, {2, "step 18"}, {2, "step 19"}});
    writer.Append(2, "step 20");
    writer.Flush();
    EXPECT_EQ(Read(path), (std::vector<JournalRecord>{
                              {1, "the battle now"}, {2, "step 18"}, {2, "step 19"}, {2, "step 20"}}));
    EXPECT_EQ(writer.Bytes(), std::filesystem::file_size(path));
    EXPECT_EQ(folder.EntryCount(), 1) << "nothing is left beside the journal";

    // The rewritten journal is the writer's, under its lock, like the first one.
    const int other = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(other, 0);
    // A flock belongs to the open file, not to the process, so this second descriptor is refused
    // as another program's would be. LOCK_NB makes it fail at once instead of waiting for the
    // writer.
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);
    ::close(other);
    EXPECT_TRUE(failures.Told().empty());
}

TEST(JournalWriter, KeystrokesWaitForCompanyAndACommandTakesThemAlong) {
    TempFolder folder;
    // With a group time of an hour the timer cannot run out during the test, so a sync of the
    // keystrokes must come from the command.
    JournalWriter writer(folder.File("running-1-1.journal"), {}, JournalWriter::Timing{1h});
    // Making the journal may already have synced, so the test counts from here.
    const std::uint64_t syncsAtStart = writer.Syncs();
    for (int i = 0; i < 5; ++i)
        writer.Append(3, "Grû" + std::string(static_cast<std::size_t>(i), 'k'), Urgency::Keystroke);
    // Ticket 5 is the last of the five keystrokes.
    EXPECT_FALSE(writer.WaitSynced(5, 200ms)) << "keystrokes are grouped";
    const std::uint64_t take = writer.Append(2, "Take (Grûk)");
    EXPECT_TRUE(writer.WaitSynced(take, 60s));
    // Six tickets but one sync: the command does not get one of its own after the keystrokes.
    EXPECT_EQ(writer.Syncs(), syncsAtStart + 1) << "the five keystrokes and the command in one sync";
    EXPECT_EQ(Read(writer.path()).size(), 6u);
}

TEST(JournalWriter, AKeystrokeAloneIsSyncedOnceItsGroupsTimeIsOver) {
    TempFolder folder;
    JournalWriter writer(folder.File("running-1-1.journal"), {}, JournalWriter::Timing{20ms});
    // Nothing follows that would push it out, so the 20 ms timer has to. The 60 s below is just an
    // upper limit for a slow machine; the wait ends as soon as the sync is done.
    const std::uint64_t ticket = writer.Append(3, "G", Urgency::Keystroke);
    EXPECT_TRUE(writer.WaitSynced(ticket, 60s));
}

TEST(JournalWriter, ACloseRemovesTheJournalAndTakesNoMoreRecords) {
    TempFolder folder;
    const std::string path = folder.File("running-1-1.journal");
    JournalWriter writer(path, {});
    writer.Append(2, "Take");
    writer.Close();
    EXPECT_FALSE(std::filesystem::exists(path));
    // After Close a record is refused with 0, which is no ticket, and the late Append must not
    // bring the file back.
    EXPECT_EQ(writer.Append(2, "late"), 0u);
    EXPECT_EQ(folder.EntryCount(), 0);
}

// The folder made immutable: its entries can be neither removed nor renamed, the files in it are
// still written. Root is bound by it too.
bool SetImmutable(const std::string& folder, bool on) {
    // The flags are read and set through an open descriptor of the folder itself.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    // Changes this one bit and keeps the folder's other flags. If reading them failed, nothing is
    // set, as flags would then hold no real value.
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    // False also when the system refuses the change, as Linux does for a process without the
    // needed privilege.
    return done;
}

TEST(JournalWriter, ACloseThatCannotRemoveTheJournalMarksItClosed) {
    TempFolder folder;
    const std::string path = folder.File("running-1-1.journal");
    JournalWriter writer(path, {});
    writer.Append(2, "Take");
    // The record has to be on disk before the folder is locked down, so that what follows depends
    // on Close alone.
    writer.Flush();
    if (!SetImmutable(folder.path().string(), true))
        GTEST_SKIP() << "the file system has no immutable folders";
    writer.Close();
    // Has to be undone before the TempFolder goes out of scope, or its contents could not be
    // deleted.
    SetImmutable(folder.path().string(), false);
    const JournalContents contents = ReadJournal(ReadBytes(path));
    EXPECT_TRUE(contents.closed);
    // The mark shows in closed and is not counted among the records.
    EXPECT_EQ(contents.records, (std::vector<JournalRecord>{{2, "Take"}}));
}

// Each way a journal cannot be written is told once, with its reason, and the writer goes on
// taking records without writing them: play goes on.
TEST(JournalWriter, AJournalThatCannotBeMadeIsToldOnceAndTakesRecordsForNothing) {
    TempFolder folder;
    // The writer makes its journal under the name with .new added and then puts it in place, so a
    // fault can sit at either path. The expected reasons tell which of the two was refused.
    std::filesystem::create_directory(folder.File("running-1-1.journal"));
    std::filesystem::create_directory(folder.File("running-1-2.journal.new"));
    // The link's target does not exist. A writer that followed the link would create it, which the
    // check after the loop would notice.
    std::filesystem::create_symlink(folder.File("elsewhere"), folder.File("running-1-3.journal.new"));
    const struct {
        const char* name;
        std::string path;
        std::string reason;
    } cases[] = {
        {"a folder in its place", folder.File("running-1-1.journal"),
         "Is a directory (" + folder.File("running-1-1.journal") + ")"},
        {"a folder where it is written first", folder.File("running-1-2.journal"),
         "Is a directory (" + folder.File("running-1-2.journal.new") + ")"},
        {"a link where it is written first", folder.File("running-1-3.journal"),
         "Too many levels of symbolic links (" + folder.File("running-1-3.journal.new") + ")"},
        {"no folder", folder.File("gone/running-1-1.journal"),
         "No such file or directory (" + folder.File("gone/running-1-1.journal.new") + ")"},
    };
    for (const auto& fault : cases) {
        Failures failures;
        JournalWriter writer(fault.path, failures.Handler());
        const std::uint64_t ticket = writer.Append(2, "Take");
        // A second record after the failure must not lead to a second report.
        writer.Append(2, "Nothing");
        writer.Flush();
        // The wait gives false for a record that was taken but not written, so the caller can tell
        // it from a synced one.
        EXPECT_FALSE(writer.WaitSynced(ticket, 10ms)) << fault.name;
        EXPECT_FALSE(writer.Working()) << fault.name;
        EXPECT_EQ(failures.Told(), std::vector<std::string>{fault.reason}) << fault.name;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.File("elsewhere")));
}

TEST(JournalWriter, AReadOnlyDiskIsToldWithItsReason) {
    TempFolder folder;
    SmallDisk disk(folder.path() / "disk");
    if (!disk.WhyNot().empty()) GTEST_SKIP() << disk.WhyNot();
    // Must come before the writer is made, so that creating the .new file is already what fails.
    ASSERT_TRUE(disk.MakeReadOnly());
    Failures failures;
    JournalWriter writer(disk.File("running-1-1.journal"), failures.Handler());
    writer.Append(2, "Take");
    writer.Flush();
    EXPECT_EQ(failures.Told(), std::vector<std::string>{"Read-only file system (" +
                                                        disk.File("running-1-1.journal.new") + ")"});
}

// The disk fills during play: the failure is told once, later records are taken for nothing, and
// once there is room again a rewrite brings the journal back to work.
TEST(JournalWriter, AFullDiskIsToldOnceAndARewriteBringsTheJournalBack) {
    TempFolder folder;
    SmallDisk disk(folder.path() / "disk");
    if (!disk.WhyNot().empty()) GTEST_SKIP() << disk.WhyNot();
    const std::string path = disk.File("running-1-1.journal");
    Failures failures;
    JournalWriter writer(path, failures.Handler());
    const std::uint64_t first = writer.Append(2, "Take");
    // Makes sure that this record is on disk before the space runs out; it is the one that must
    // still be readable afterwards.
    ASSERT_TRUE(writer.WaitSynced(first, 60s));
    disk.Fill();
    // A full disk may still accept a few bytes in a block the file already owns, so a short record
    // could slip through. 16 KiB needs new blocks.
    const std::uint64_t refused = writer.Append(1, std::string(16 * 1024, 'n'));
    EXPECT_FALSE(writer.WaitSynced(refused, 60s));
    writer.Append(2, "Nothing");
    writer.Flush();
    EXPECT_FALSE(writer.Working());
    // The reason names the journal itself and not the .new file, because here an append to the
    // finished journal failed.
    EXPECT_EQ(failures.Told(), std::vector<std::string>{"No space left on device (" + path + ")"});
    EXPECT_EQ(Read(path), (std::vector<JournalRecord>{{2, "Take"}})) << "the torn tail is never read";

    std::filesystem::remove(disk.File("filler"));
    // A rewrite can start afresh since it carries the whole state. Records taken during the
    // failure are not made up for: "Nothing" does not appear in the journal read below.
    const std::uint64_t rewrite = writer.Rewrite({{1, "the battle now"}});
    EXPECT_TRUE(writer.WaitSynced(rewrite, 60s));
    EXPECT_TRUE(writer.Working());
    writer.Append(2, "Take");
    writer.Flush();
    EXPECT_EQ(Read(path), (std::vector<JournalRecord>{{1, "the battle now"}, {2, "Take"}}));
    // Still the one report from the full disk: coming back to work is not told through the
    // handler.
    EXPECT_EQ(failures.Told().size(), 1u);
}

}  // namespace
}  // namespace vesk
