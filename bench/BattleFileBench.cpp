// Saving and opening a full battle: 100 combatants with long notes and 100 events.
#include "engine/Battle.h"
#include "storage/BattleFile.h"
#include "storage/DiskFile.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace {

using vesk::Battle;

// Fills rows 1 to kMaxRows, with the same values on each call, so the three benchmarks below work
// from the same battle.
Battle FullBattle() {
    Battle battle;
    for (int row = 1; row <= vesk::kMaxRows; ++row) {
        vesk::Combatant& c = battle.combatant(row);
        c.Name = "Combatant " + std::to_string(row);
        c.NextAction = static_cast<std::int16_t>(row * 3);
        // Points each combatant at the next row and the last back at the first: with 100 rows, row
        // 1 gives 2, row 99 gives 100 and row 100 gives 1, so nobody parries himself.
        c.ParryAt = static_cast<std::int16_t>(row % vesk::kMaxRows + 1);
        c.Delay = 30;
        c.MV = 100;
        // Cycles through 1 to 20: row 19 gives 20 and row 20 starts again at 1.
        c.AT = static_cast<std::int16_t>(row % 20 + 1);
        c.DB = 25;
        c.Attacks = "Broadsword 85, Composite bow 60, \"Shield bash\" 40";
        c.CurHp = c.OptHp = 80;
        c.MustParry = "-20 1,-10 2,";
        c.BonusPenalty = "+10 3,";
        // Forty lines of nearly 60 bytes come to over 2 KB of notes for each combatant, so the
        // notes make up most of the battle's text.
        for (int line = 0; line < 40; ++line)
            c.Notes +=
                "Line " + std::to_string(line) + " of the notes, with commas, and accents: déjà vu\r\n";
    }
    battle.CombatantCount = vesk::kMaxRows;
    for (int row = 1; row <= vesk::kMaxRows; ++row)
        battle.event(row) =
            vesk::BattleEvent{static_cast<std::int16_t>(row * 5), "Event " + std::to_string(row)};
    battle.EventCount = vesk::kMaxRows;
    battle.State.Phase = 125;
    return battle;
}

// SaveBattle without its captions: the text of the file and its safe replacement on disk.
void SaveFullBattle(benchmark::State& state) {
    const Battle battle = FullBattle();
    const std::string path = (std::filesystem::temp_directory_path() / "vesk-bench-battle.txt").string();
    vesk::WriteFailure failure;
    // The text is built anew in each pass, so the time covers both making it and writing it.
    for (auto _ : state) {
        if (!vesk::WriteWholeFile(path, vesk::BattleFileText(battle), failure))
            state.SkipWithError("the save failed");
    }
    // Each pass writes the same text, so the final file's size times the passes gives the bytes
    // written. The size has to be taken before the file is removed.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(path)));
    std::filesystem::remove(path);
}
BENCHMARK(SaveFullBattle)->Unit(benchmark::kMillisecond);

void OpenFullBattle(benchmark::State& state) {
    const std::string path = (std::filesystem::temp_directory_path() / "vesk-bench-open.txt").string();
    {
        // The inner scope closes the stream, so the whole text has left its buffer before the
        // first read. Binary mode keeps the \r\n in the notes as they are.
        std::ofstream out(path, std::ios::binary);
        out << vesk::BattleFileText(FullBattle());
    }
    for (auto _ : state) {
        // A fresh battle and buffer in each pass keep one read from building on the last;
        // constructing them is part of the time.
        Battle battle;
        std::string bytes;
        const auto in = vesk::OpenRegularFile(path);
        // The order matters: the file must be open before its bytes are read, and ReadBattle
        // parses what that read put in bytes.
        if (!in || vesk::ReadBattleFileBytes(*in, bytes) != vesk::ReadResult::Read ||
            vesk::ReadBattle(bytes, battle) != vesk::ReadResult::Read)
            state.SkipWithError("the read failed");
        benchmark::DoNotOptimize(battle.CombatantCount);
    }
    std::filesystem::remove(path);
}
BENCHMARK(OpenFullBattle)->Unit(benchmark::kMillisecond);

// Open of a 1 GB file that begins as a battle file: refused from its size before it is read.
void RefuseGigabyteFile(benchmark::State& state) {
    const std::string path = (std::filesystem::temp_directory_path() / "vesk-bench-huge.txt").string();
    {
        std::ofstream out(path, std::ios::binary);
        out << vesk::BattleFileText(FullBattle());
    }
    // Growing the file keeps the battle text at its start and extends it to 1,073,741,824 bytes.
    std::filesystem::resize_file(path, std::uintmax_t{1} << 30);  // sparse: no room taken on the disk
    for (auto _ : state) {
        std::string bytes;
        const auto in = vesk::OpenRegularFile(path);
        // Only TooLarge counts as success here; a file that does not open, or one that is read, is
        // reported as an error.
        if (!in || vesk::ReadBattleFileBytes(*in, bytes) != vesk::ReadResult::TooLarge)
            state.SkipWithError("the file was not refused");
        benchmark::DoNotOptimize(bytes.size());
    }
    std::filesystem::remove(path);
}
BENCHMARK(RefuseGigabyteFile)->Unit(benchmark::kMicrosecond);

}  // namespace
