/*
 * Checks how programs share one folder of journals: NewJournalPath gives a free name,
 * FindLeftJournal offers a journal whose writer is gone, and the LeftJournal it returns is
 * removed, set aside or simply let go. A JournalWriter in the test's own process plays the running
 * program, and destroying it without Close plays that program's death. Times of writing are set by
 * hand, so which journal is newest and what a kept one is called do not depend on how fast the
 * test runs.
 */
#include "storage/JournalFolder.h"

#include "storage/JournalWriter.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace vesk {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// Sets the access and the modification time to a whole second. ASSERT_EQ needs a function
// returning void, and its failure leaves this helper but not the test that called it.
void SetWritten(const std::string& path, std::time_t when) {
    const struct timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// A set, because a directory iterator gives its entries in no fixed order.
std::set<std::string> Names(const TempFolder& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        names.insert(entry.path().filename().string());
    return names;
}

// A journal as a program that died left it.
std::string LeaveJournal(const TempFolder& folder, const std::string& name, const std::string& step) {
    const std::string path = folder.File(name);
    // No Flush is needed: the writer's end writes what is still queued and, without a Close,
    // leaves the file in place.
    JournalWriter writer(path, {});
    writer.Append(2, step);
    return path;
}

TEST(JournalFolder, GivesEachProgramAFreeNameInAFolderItMakes) {
    TempFolder folder;
    const std::string data = folder.File("share/VESK");
    std::string reason;
    const std::string first = NewJournalPath(data, reason);
    const std::string pid = std::to_string(::getpid());
    EXPECT_EQ(first, data + "/running-" + pid + "-1.journal");
    EXPECT_TRUE(std::filesystem::is_directory(data));
    // A name is taken once a file stands there, so the next call moves from -1 to -2.
    WriteBytes(first, "taken");
    EXPECT_EQ(NewJournalPath(data, reason), data + "/running-" + pid + "-2.journal");
    EXPECT_TRUE(reason.empty());

    // A plain file stands first where the folder should be and then as its parent. Both give an
    // empty path and a reason that names the folder asked for.
    WriteBytes(folder.File("file"), "");
    EXPECT_EQ(NewJournalPath(folder.File("file"), reason), "");
    EXPECT_EQ(reason, "Not a directory (" + folder.File("file") + ")");
    EXPECT_EQ(NewJournalPath(folder.File("file/VESK"), reason), "");
    EXPECT_EQ(reason, "Not a directory (" + folder.File("file/VESK") + ")");
}

// Two programs at once: neither is offered the other's journal while it runs; once one of them
// has died, its journal is offered to one program only.
TEST(JournalFolder, NoRunningProgramsJournalIsOfferedAndALeftOneToOneProgramAtATime) {
    TempFolder folder;
    // Held by pointer so that this writer can end in the middle of the test while the second one
    // goes on running.
    auto first =
        std::make_unique<JournalWriter>(folder.File("running-10-1.journal"), JournalWriter::FailureHandler{});
    JournalWriter second(folder.File("running-20-1.journal"), {});
    first->Append(2, "Take (Grûk)");
    // Puts the record on disk first, so the search that follows meets a journal with something in
    // it and still must not offer it.
    first->Flush();
    EXPECT_FALSE(FindLeftJournal(folder.path().string()));

    first.reset();  // its program dies: the system lets go of its lock
    std::optional<LeftJournal> left = FindLeftJournal(folder.path().string());
    ASSERT_TRUE(left);
    EXPECT_EQ(left->path(), folder.File("running-10-1.journal"));
    EXPECT_EQ(ReadJournal(left->bytes()).records, (std::vector<JournalRecord>{{2, "Take (Grûk)"}}));
    // The LeftJournal in left keeps its claim for as long as it exists, even against a search from
    // the same process.
    EXPECT_FALSE(FindLeftJournal(folder.path().string())) << "held while the first program decides";
    left.reset();
    EXPECT_TRUE(FindLeftJournal(folder.path().string())) << "let go undecided, it is offered again";
}

TEST(JournalFolder, OffersTheNewestLeftJournalAndRemovesClosedOnes) {
    TempFolder folder;
    const std::string older = LeaveJournal(folder, "running-10-1.journal", "older");
    const std::string newer = LeaveJournal(folder, "running-11-1.journal", "newer");
    SetWritten(older, 1'700'000'000);
    SetWritten(newer, 1'700'000'100);
    {
        // The writer has to be gone before the file is read and written anew below with the
        // closing mark, which gives the state a Close leaves when it cannot remove its journal.
        JournalWriter closed(folder.File("running-12-1.journal"), {});
        closed.Append(2, "closed");
        closed.Flush();
    }
    std::string bytes = ReadBytes(folder.File("running-12-1.journal"));
    AppendRecordBytes(bytes, kJournalClosedKind, {});
    WriteBytes(folder.File("running-12-1.journal"), bytes);
    // The closed journal gets the latest time of the three, so a search that went by time alone
    // would pick it.
    SetWritten(folder.File("running-12-1.journal"), 1'700'000'200);
    WriteBytes(folder.File("notes.txt"), "not a journal's name");

    std::optional<LeftJournal> left = FindLeftJournal(folder.path().string());
    ASSERT_TRUE(left);
    EXPECT_EQ(left->path(), newer);
    EXPECT_EQ(left->written(), 1'700'000'100);
    // The search itself removed the closed journal; the older left one and the file with a foreign
    // name stay.
    EXPECT_EQ(Names(folder),
              (std::set<std::string>{"running-10-1.journal", "running-11-1.journal", "notes.txt"}));
    left->Remove();
    left = FindLeftJournal(folder.path().string());
    ASSERT_TRUE(left);
    EXPECT_EQ(left->path(), older);
}

// Set aside under the date it was last written, beside the others; the three newest stay.
TEST(JournalFolder, ASetAsideJournalIsKeptUnderItsDateTheLastThreeOfThem) {
    TempFolder folder;
    const std::time_t base = 1'700'000'000;
    std::vector<std::string> kept;
    for (int n = 0; n < 5; ++n) {
        const std::time_t when = base + n * 3600;
        SetWritten(LeaveJournal(folder, "running-10-" + std::to_string(n) + ".journal", "step"), when);
        // A rewrite cut off before its rename leaves such a file beside the journal. The final
        // list of names shows that it does not outlive the journal it belonged to.
        WriteBytes(folder.File("running-10-" + std::to_string(n) + ".journal.new"), "torn rewrite");
        std::optional<LeftJournal> left = FindLeftJournal(folder.path().string());
        ASSERT_TRUE(left);
        kept.push_back(left->SetAside());
        // The name comes from the time set on the file, not from the moment it is set aside.
        EXPECT_EQ(kept.back(), folder.File(KeptJournalName(when)));
    }
    // Five were set aside an hour apart, for n from 0 to 4; those of n = 0 and n = 1 had to make
    // room.
    EXPECT_EQ(Names(folder),
              (std::set<std::string>{KeptJournalName(base + 2 * 3600), KeptJournalName(base + 3 * 3600),
                                     KeptJournalName(base + 4 * 3600)}));
    EXPECT_EQ(ReadJournal(ReadBytes(kept.back())).records, (std::vector<JournalRecord>{{2, "step"}}));

    // Two of the same second keep both.
    SetWritten(LeaveJournal(folder, "running-11-1.journal", "again"), base + 4 * 3600);
    // This journal has the same time as the newest kept one, so the plain name is already in use
    // and SetAside must find another instead of replacing that file.
    const std::string second = FindLeftJournal(folder.path().string())->SetAside();
    EXPECT_NE(second, kept.back());
    EXPECT_EQ(ReadJournal(ReadBytes(second)).records, (std::vector<JournalRecord>{{2, "again"}}));
    EXPECT_EQ(ReadJournal(ReadBytes(kept.back())).records, (std::vector<JournalRecord>{{2, "step"}}));
}

TEST(JournalFolder, KeptNamesCarryTheLocalDate) {
    std::tm local{};
    // A std::tm counts years from 1900 and months from 0, so month 2 is March.
    local.tm_year = 2025 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 1;
    local.tm_hour = 21;
    local.tm_min = 4;
    local.tm_sec = 55;
    // With -1, mktime works out for itself whether summer time applies, so the expected name holds
    // in whatever time zone the test runs.
    local.tm_isdst = -1;
    EXPECT_EQ(KeptJournalName(std::mktime(&local)), "journal 2025-03-01 21-04-55.kept");
}

}  // namespace
}  // namespace vesk
