#include "storage/BattleJournal.h"

#include "crash/BattleScript.h"
#include "engine/Battle.h"
#include "storage/JournalFile.h"
#include "support/Fixture.h"
#include "support/SameBattle.h"
#include "support/SmallDisk.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vesk {
namespace {

using test::BattleDifference;
using test::BattleScript;
using test::ReadBytes;
using test::TempFolder;

// A scripted battle with its journal, as the program keeps it.
struct JournaledBattle {
    explicit JournaledBattle(unsigned seed, JournalBounds bounds = {})
        : script(folder.path().string(), seed),
          journal(folder.File("running-1-1.journal"), script.battle, script.history, {}, {}, {}, bounds) {
        script.context.stepEnded = [this] { journal.StepEnded(); };
    }
    std::string Bytes() {
        journal.writer().Flush();
        return ReadBytes(journal.writer().path());
    }

    TempFolder folder;
    BattleScript script;
    BattleJournal journal;
};

// A history that replays the same as another: undone step by step, both battles agree.
void ExpectSameUndoing(const Battle& liveBattle, const History& liveHistory, const BroughtBack& brought,
                       std::size_t steps) {
    Battle live = liveBattle;
    History liveCopy = liveHistory;
    liveCopy.Observe({});
    Battle back = *brought.battle;
    History backCopy = *brought.history;
    for (std::size_t i = 0; i < steps && liveCopy.CanUndo(); ++i) {
        ASSERT_TRUE(backCopy.CanUndo()) << "undo " << i;
        EXPECT_EQ(StepName(backCopy.Describe(backCopy.Point() - 1)),
                  StepName(liveCopy.Describe(liveCopy.Point() - 1)))
            << "undo " << i;
        liveCopy.Undo(live);
        backCopy.Undo(back);
        ASSERT_EQ(BattleDifference(live, back), "") << "after undo " << i;
    }
    while (liveCopy.CanRedo()) {
        liveCopy.Redo(live);
        backCopy.Redo(back);
    }
    EXPECT_EQ(BattleDifference(live, back), "") << "redone";
}

// After every action of a long scripted battle, the journal brings back the battle exactly as it
// stood when its last record was written, with a history that undoes and redoes the same.
TEST(BattleJournal, BringsBackTheBattleAsItStoodAfterEveryRecord) {
    for (const unsigned seed : {3u, 8u}) {
        JournaledBattle b(seed);
        Battle atLastRecord = b.script.battle;
        std::uint64_t ticket = b.journal.LastTicket();
        for (int action = 0; action < 400; ++action) {
            b.script.PlayOne();
            if (b.journal.LastTicket() != ticket) {
                ticket = b.journal.LastTicket();
                atLastRecord = b.script.battle;
            }
            if (action % 7 != 0) continue;
            const std::optional<BroughtBack> brought = BringBack(b.Bytes());
            ASSERT_TRUE(brought) << "seed " << seed << " action " << action;
            EXPECT_FALSE(brought->damaged);
            ASSERT_EQ(BattleDifference(atLastRecord, *brought->battle), "")
                << "seed " << seed << " action " << action;
            ASSERT_EQ(brought->history->size(), b.script.history.size()) << "action " << action;
            ASSERT_EQ(brought->history->Point(), b.script.history.Point()) << "action " << action;
        }
        // Played on until an action ends in a record, the history comes back to be undone.
        for (std::uint64_t before = ticket; b.journal.LastTicket() == before;) b.script.PlayOne();
        const std::optional<BroughtBack> brought = BringBack(b.Bytes());
        ASSERT_TRUE(brought);
        ASSERT_EQ(BattleDifference(b.script.battle, *brought->battle), "");
        ExpectSameUndoing(b.script.battle, b.script.history, *brought, 60);
    }
}

// Rewritten from time to time, the journal holds no more steps than its bounds, and still brings
// back the battle and the newest of its steps.
TEST(BattleJournal, IsRewrittenWithinItsBoundsAndStillBringsBackTheBattle) {
    JournaledBattle b(5, JournalBounds{40, 16 * 1024});
    std::uintmax_t largest = 0;
    for (int action = 0; action < 1500; ++action) {
        b.script.PlayOne();
        if (action % 25 != 24) continue;
        const std::string bytes = b.Bytes();
        largest = std::max<std::uintmax_t>(largest, bytes.size());
        // The battle, the steps held, and no more changes than the bounds allow after them.
        std::size_t records = 0;
        std::size_t changeBytes = 0;
        for (const JournalRecord& record : ReadJournal(bytes).records) {
            records += record.kind != static_cast<std::uint8_t>(JournalKind::Snapshot) ? 1 : 0;
            if (record.kind == static_cast<std::uint8_t>(JournalKind::Change))
                changeBytes += record.payload.size();
        }
        EXPECT_LE(records, 40u + 2) << "action " << action;
        EXPECT_LE(changeBytes, 16u * 1024 + 4096) << "action " << action;
        const std::optional<BroughtBack> brought = BringBack(bytes);
        ASSERT_TRUE(brought);
        // A WS text typed is no command: the next step takes it along.
        Battle live = b.script.battle;
        Battle back = *brought->battle;
        live.State.WsText = back.State.WsText;
        EXPECT_EQ(BattleDifference(live, back), "") << "action " << action;
        EXPECT_EQ(brought->history->size() > 0, b.script.history.size() > 0);
    }
    EXPECT_GT(largest, 0u);
}

// Cut at every byte of its last three records, or with a byte changed in one of them, the
// journal brings back exactly what the records before the damage hold, and says it was damaged.
TEST(BattleJournal, ATornOrDamagedTailBringsBackTheLastWholeRecord) {
    JournaledBattle b(11);
    for (int action = 0; action < 60; ++action) b.script.PlayOne();
    const std::string bytes = b.Bytes();
    const JournalContents contents = ReadJournal(bytes);
    ASSERT_GE(contents.records.size(), 4u);
    std::vector<std::size_t> ends{kJournalMagic.size()};
    for (const JournalRecord& record : contents.records)
        ends.push_back(ends.back() + RecordSize(record.payload.size()));

    // What the whole records before the damage bring back, read once for each place.
    std::map<std::size_t, std::optional<BroughtBack>> wanted;
    auto expectAsAt = [&](const std::string& damaged, std::size_t whole, const std::string& what) {
        auto [place, fresh] = wanted.try_emplace(whole);
        if (fresh) place->second = BringBack(std::string_view(bytes).substr(0, ends[whole]));
        const std::optional<BroughtBack>& want = place->second;
        const std::optional<BroughtBack> got = BringBack(damaged);
        ASSERT_TRUE(want && got) << what;
        ASSERT_EQ(BattleDifference(*want->battle, *got->battle), "") << what;
        ASSERT_EQ(got->history->size(), want->history->size()) << what;
        ASSERT_EQ(got->history->Point(), want->history->Point()) << what;
        EXPECT_TRUE(got->damaged) << what;
    };
    const std::size_t records = contents.records.size();
    for (std::size_t cut = ends[records - 3]; cut + 1 < ends[records]; ++cut) {
        std::size_t whole = 0;
        while (ends[whole + 1] <= cut) ++whole;
        if (ends[whole] == cut) continue;
        expectAsAt(bytes.substr(0, cut), whole, "cut at " + std::to_string(cut));
    }
    for (std::size_t record = records - 3; record < records; ++record)
        for (std::size_t at = ends[record]; at < ends[record + 1]; at += 3) {
            std::string flipped = bytes;
            flipped[at] = static_cast<char>(flipped[at] ^ 0x20);
            expectAsAt(flipped, record, "byte " + std::to_string(at) + " changed");
        }
}

// The events dialog stays open while the game master adds and types events, each change a step
// of its own: each is in the journal as it ends, before the dialog closes.
TEST(BattleJournal, KeepsEachChangeInTheEventsDialogBeforeTheDialogCloses) {
    JournaledBattle b(4);
    std::vector<std::string> kept;
    auto keptEvents = [&] {
        const std::optional<BroughtBack> brought = BringBack(b.Bytes());
        if (!brought) return std::string("nothing");
        std::string events;
        for (int row = 1; row <= brought->battle->EventCount; ++row)
            events += std::to_string(brought->battle->event(row).Phase) + ": " +
                      brought->battle->event(row).Description + ";";
        return events;
    };
    b.script.screen.eventsDialog = [&](EventsForm& form) {
        form.New();
        kept.push_back(keptEvents());
        form.SetPhase("30");
        kept.push_back(keptEvents());
        form.SetDescription("Gate opens");
        kept.push_back(keptEvents());
        form.Delete();
        kept.push_back(keptEvents());
    };
    b.script.screen.askAnswers = {true};
    EditEvents(b.script.context);
    EXPECT_EQ(kept, (std::vector<std::string>{"0: ;", "30: ;", "30: Gate opens;", ""}));
}

// The disk fills during play and has room again later: the journal is written afresh at a step
// after that, and keeps the battle again, without a second warning.
TEST(BattleJournal, AJournalThatFailedIsWrittenAfreshOnceTheDiskTakesItAgain) {
    TempFolder folder;
    test::SmallDisk disk(folder.path() / "disk", "256k");
    if (!disk.WhyNot().empty()) GTEST_SKIP() << disk.WhyNot();
    std::filesystem::create_directories(folder.File("files"));
    BattleScript script(folder.File("files"), 6);
    std::mutex mutex;
    std::vector<std::string> told;
    BattleJournal journal(
        disk.File("running-1-1.journal"), script.battle, script.history,
        [&](const std::string& reason) {
            const std::lock_guard lock(mutex);
            told.push_back(reason);
        },
        JournalTiming{.retry = std::chrono::milliseconds(0)});
    script.context.stepEnded = [&] { journal.StepEnded(); };
    auto playUntilRecorded = [&] {
        for (const std::uint64_t before = journal.LastTicket(); journal.LastTicket() == before;)
            script.PlayOne();
        journal.writer().Flush();
    };
    playUntilRecorded();
    disk.Fill();
    for (int step = 0; step < 200 && journal.writer().Working(); ++step) playUntilRecorded();
    ASSERT_FALSE(journal.writer().Working());

    std::filesystem::remove(disk.File("filler"));
    for (int step = 0; step < 3; ++step) playUntilRecorded();
    EXPECT_TRUE(journal.writer().Working());
    const std::optional<BroughtBack> brought = BringBack(ReadBytes(journal.writer().path()));
    ASSERT_TRUE(brought);
    EXPECT_EQ(BattleDifference(script.battle, *brought->battle), "");
    const std::lock_guard lock(mutex);
    EXPECT_EQ(told.size(), 1u);
}

TEST(BattleJournal, AJournalWithoutAWholeCopyOfTheBattleBringsNothingBack) {
    JournaledBattle b(2);
    for (int action = 0; action < 20; ++action) b.script.PlayOne();
    const std::string bytes = b.Bytes();
    EXPECT_FALSE(BringBack(""));
    EXPECT_FALSE(BringBack(kJournalMagic));
    EXPECT_FALSE(BringBack(bytes.substr(0, kJournalMagic.size() + 7)));
    std::string flipped = bytes;
    flipped[kJournalMagic.size() + 6] ^= 1;
    EXPECT_FALSE(BringBack(flipped));
}

TEST(BattleJournal, AsksAboutTheStepTheBattleStoodAfter) {
    test::Fixture f;
    BroughtBack brought{std::make_unique<Battle>(), std::make_unique<History>(f.battle)};
    EXPECT_FALSE(WorthBringingBack(brought));
    EXPECT_EQ(BringBackQuestion(brought), "VESK was not closed properly. Bring back the battle as it stood?");

    f.AddCombatant("Grûk");
    f.battle.State.Phase = 45;
    brought.battle = std::make_unique<Battle>(f.battle);
    EXPECT_TRUE(WorthBringingBack(brought));
    EXPECT_EQ(BringBackQuestion(brought),
              "VESK was not closed properly. Bring back the battle as it stood on phase 45?");

    History history(f.battle);
    f.battle.combatant(1).CurHp = 3;
    history.Record(f.battle, "Take", "Grûk", 45);
    f.battle.combatant(1).CurHp = 2;
    history.Record(f.battle, "Nothing", "Grûk", 46);
    history.Undo(f.battle);
    brought.history = std::make_unique<History>(history);
    EXPECT_EQ(
        BringBackQuestion(brought),
        "VESK was not closed properly. Bring back the battle as it stood after Take (Grûk) on phase 45?");
}

}  // namespace
}  // namespace vesk
