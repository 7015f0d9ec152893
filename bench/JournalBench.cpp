// The journal's cost to a command: queueing a record while the writer's thread writes and syncs
// the ones before it, and how long a record waits until it is safe on the disk.
#include "storage/JournalWriter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>

namespace {

using vesk::JournalWriter;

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
BENCHMARK(BM_JournalAppend)->Arg(64)->Arg(400)->Arg(300 * 1024)->Unit(benchmark::kMicrosecond);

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

}  // namespace
