#include "crash/JournalScript.h"
#include "storage/JournalFile.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <thread>

namespace vesk {
namespace {

using test::ChildProcess;

// The last ticket the child reported as synced; 0 when none.
std::uint64_t LastSynced(const std::string& output) {
    std::istringstream lines(output);
    std::string word;
    std::uint64_t ticket = 0;
    std::uint64_t last = 0;
    while (lines >> word >> ticket)
        if (word == "synced") last = ticket;
    return last;
}

// A writer killed at any moment leaves a journal that holds exactly what it held after some
// record, and at least every record it had reported as synced: a torn write, a rewrite cut off
// half-way, never a record that was not written whole.
TEST(JournalCrash, AKilledWriterLeavesTheJournalAsItStoodAfterARecordItSynced) {
    const std::vector<test::JournalScriptStep> script = test::JournalScript(1000);
    std::mt19937 random(20240531);
    int withRecords = 0;
    for (int kill = 0; kill < 40; ++kill) {
        test::TempFolder folder;
        const std::string path = folder.File("running-1-1.journal");
        ChildProcess child({VESK_JOURNAL_CRASH_CHILD, path, std::to_string(random())});
        ASSERT_TRUE(child.Started());
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + random() % 400));
        const int status = child.Kill();
        ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
            << "kill " << kill << ": the child failed on its own, status " << status;
        const std::uint64_t synced = LastSynced(child.Output());
        if (!std::filesystem::exists(path)) {
            EXPECT_EQ(synced, 0u) << "kill " << kill;
            continue;
        }
        const JournalContents contents = ReadJournal(test::ReadBytes(path));
        ASSERT_TRUE(contents.isJournal) << "kill " << kill;
        const std::optional<std::size_t> ticket = test::TicketOf(script, contents.records);
        ASSERT_TRUE(ticket) << "kill " << kill << ": the journal holds what no moment of the script left";
        EXPECT_GE(*ticket, synced) << "kill " << kill << ": a record reported as synced is missing";
        if (*ticket > 0) ++withRecords;
    }
    EXPECT_GT(withRecords, 20) << "most kills come after the first records";
}

}  // namespace
}  // namespace vesk
