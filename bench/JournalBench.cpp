// The journal's cost to a command: queueing a record while the writer's thread writes and syncs
// the ones before it, and how long a record waits until it is safe on the disk; what a step's
// journal write adds to a Take, an Open of a full battle and a notes keystroke (the journal's own
// part of each, timed alone); and how large the journal is after 20,000 Takes.
#include "NullScreen.h"
#include "actions/Command.h"
#include "actions/Editor.h"
#include "actions/ListOps.h"
#include "actions/TakeSaveNothing.h"
#include "engine/Battle.h"
#include "engine/Clock.h"
#include "engine/Context.h"
#include "engine/Dice.h"
#include "engine/History.h"
#include "storage/BattleFile.h"
#include "storage/BattleJournal.h"
#include "storage/BattleSnapshot.h"
#include "storage/JournalWriter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace vesk;

class JournalFolder {
public:
    JournalFolder() {
        std::random_device seed;
        path_ = std::filesystem::temp_directory_path() / ("vesk-journal-bench-" + std::to_string(seed()));
        std::filesystem::create_directories(path_);
    }
    ~JournalFolder() { std::filesystem::remove_all(path_); }
    std::string Journal() const { return (path_ / "running-bench-1.journal").string(); }

private:
    std::filesystem::path path_;
};

// What a command pays to queue a record of range(0) bytes (a keystroke, a Take, an Open of a full
// battle), the writer busy behind it.
void BM_JournalAppend(benchmark::State& state) {
    JournalFolder folder;
    JournalWriter writer(folder.Journal(), {});
    const std::string payload(static_cast<std::size_t>(state.range(0)), 's');
    int queued = 0;
    for (auto _ : state) {
        writer.Append(2, payload);
        // The queue is not let grow beyond what a game master could type.
        if (++queued % 64 == 0) {
            state.PauseTiming();
            writer.Flush();
            state.ResumeTiming();
        }
    }
    writer.Flush();
}
// A fixed count: left to itself the benchmark runs the untimed syncs for many minutes.
BENCHMARK(BM_JournalAppend)
    ->Arg(64)
    ->Arg(400)
    ->Arg(300 * 1024)
    ->Iterations(640)
    ->Unit(benchmark::kMicrosecond);

// From the moment a command (0) or a keystroke (1) queues its record to the moment it is synced.
void BM_JournalTimeUntilSynced(benchmark::State& state) {
    JournalFolder folder;
    JournalWriter writer(folder.Journal(), {});
    const auto urgency =
        state.range(0) == 0 ? JournalWriter::Urgency::Command : JournalWriter::Urgency::Keystroke;
    const std::string payload(400, 's');
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const std::uint64_t ticket = writer.Append(2, payload, urgency);
        if (!writer.WaitSynced(ticket, std::chrono::seconds(60))) state.SkipWithError("not synced");
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_JournalTimeUntilSynced)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// 100 combatants with 1 KB notes and 100 events: a full battle at phase 0.
std::unique_ptr<Battle> FullBattle(char letter) {
    auto battle = std::make_unique<Battle>();
    for (int row = 1; row <= kMaxRows; ++row) {
        Combatant& c = battle->combatant(row);
        c.Name = "Fighter " + std::to_string(row) + letter;
        c.OptHp = c.CurHp = 60;
        c.AT = 1;
        c.Delay = static_cast<std::int16_t>(10 + row % 7);
        c.WS = static_cast<std::int16_t>(5 + row % 4);
        c.NextAction = static_cast<std::int16_t>(row % 25);
        c.Attacks = "Broadsword 60, shield bash 35";
        c.Notes = std::string(1024, letter);
    }
    battle->CombatantCount = kMaxRows;
    for (int row = 1; row <= kMaxRows; ++row)
        battle->event(row) =
            BattleEvent{static_cast<std::int16_t>(30000 + row), "Event " + std::to_string(row)};
    battle->EventCount = kMaxRows;
    battle->State.Phase = 0;
    battle->Prefs.AutoSave = false;
    battle->Prefs.PromptForLogActions = false;
    return battle;
}

// A full battle, its history and its journal, as the program keeps them.
struct Played {
    Played() {
        journal = std::make_unique<BattleJournal>(folder.Journal(), *battle, history,
                                                  JournalWriter::FailureHandler{});
        context.stepEnded = [this] { journal->StepEnded(); };
        AdvanceClock(context);
    }
    JournalFolder folder;
    NullScreen screen;
    RandomDice dice{12345};
    std::unique_ptr<Battle> battle = FullBattle('a');
    History history{*battle};
    Context context{*battle, screen, dice, {}, &history};
    std::unique_ptr<BattleJournal> journal;
};

// Tells the journal what the history tells it, timing how long the journal takes.
class TimedJournal {
public:
    explicit TimedJournal(BattleJournal& journal) : journal_(journal) {}
    void Changed(const HistoryChange& change) {
        Time([&] { journal_.Changed(change); });
    }
    void StepEnded() {
        Time([&] { journal_.StepEnded(); });
    }
    // The time taken since the last call.
    double Take() { return std::exchange(seconds_, 0.0); }

private:
    template <typename F>
    void Time(F f) {
        const auto start = std::chrono::steady_clock::now();
        f();
        seconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    BattleJournal& journal_;
    double seconds_ = 0;
};

// What a step's journal write costs the command: encoding the step the history just kept and
// queueing it, for a Take (0), an Open of a full battle (1) and a notes keystroke (2) at the full
// table; only the journal's part is timed. The writer has written the step before when the next
// comes, as in play.
void BM_JournalWriteOfAStep(benchmark::State& state) {
    Played played;
    TimedJournal timed(*played.journal);
    played.history.Observe([&](const HistoryChange& change) { timed.Changed(change); });
    played.context.stepEnded = [&] { timed.StepEnded(); };
    const std::unique_ptr<Battle> other = FullBattle('b');
    const std::string files[2] = {BattleFileText(*other), BattleFileText(*played.battle)};
    SelectCombatant(played.context, 4);
    std::string notes = played.battle->combatant(5).Notes;
    int next = 0;
    std::vector<double> times;
    for (auto _ : state) {
        played.journal->writer().Flush();
        timed.Take();
        switch (state.range(0)) {
            case 0:
                Take(played.context);
                break;
            case 1: {
                const CommandStep step(played.context, "Open");
                ReadBattle(files[next++ % 2], *played.battle);
                break;
            }
            default:
                notes += 'k';
                WriteFieldText(played.context, EditorField::Notes, notes);
                break;
        }
        times.push_back(timed.Take());
        state.SetIterationTime(times.back());
    }
    // The time of the median step, and of the slowest (a rewrite of the journal now and then),
    // beside the mean that the benchmark reports.
    std::sort(times.begin(), times.end());
    state.counters["median_us"] = times[times.size() / 2] * 1e6;
    state.counters["max_us"] = times.back() * 1e6;
}
BENCHMARK(BM_JournalWriteOfAStep)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000);

// 20,000 Takes at the full table: the journal's size on the disk, beside the battle's copy.
void BM_JournalSizeAfter20000Takes(benchmark::State& state) {
    for (auto _ : state) {
        Played played;
        for (int take = 0; take < 20000; ++take) Take(played.context);
        played.journal->writer().Flush();
        state.counters["journal_MB"] =
            static_cast<double>(std::filesystem::file_size(played.journal->writer().path())) /
            (1024.0 * 1024.0);
        state.counters["battle_copy_MB"] =
            static_cast<double>(SnapshotBytes(*played.battle).size()) / (1024.0 * 1024.0);
        state.counters["steps_held"] = static_cast<double>(played.history.size());
    }
}
BENCHMARK(BM_JournalSizeAfter20000Takes)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
