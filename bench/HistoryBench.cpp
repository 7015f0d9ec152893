// The undo history's memory at full tables: 100 combatants of 1 KB notes each and 100 events. Each
// figure is the heap the history adds, compared with the same play without a history: over a long
// battle, per Take, over 1,000 Opens of a full battle and over 10,000 keystrokes in the notes.
#include "NullDialogs.h"
#include "NullScreen.h"
#include "actions/Command.h"
#include "actions/Dialogs.h"
#include "actions/Editor.h"
#include "actions/FileCommands.h"
#include "actions/ListOps.h"
#include "actions/TakeSaveNothing.h"
#include "engine/Battle.h"
#include "engine/Clock.h"
#include "engine/Context.h"
#include "engine/Dice.h"
#include "engine/History.h"
#include "storage/BattleFile.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace {

using namespace vesk;

double MegabytesInUse() {
    malloc_trim(0);
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

std::unique_ptr<Battle> LongBattle(char notes = 'a') {
    auto battle = std::make_unique<Battle>();
    for (int row = 1; row <= kMaxRows; ++row) {
        Combatant& c = battle->combatant(row);
        c.Name = "Fighter " + std::to_string(row);
        c.OptHp = c.CurHp = 60;
        c.Delay = static_cast<std::int16_t>(10 + row % 7);
        c.WS = static_cast<std::int16_t>(5 + row % 4);
        c.NextAction = static_cast<std::int16_t>(row % 25);
        c.Attacks = "Broadsword 60, shield bash 35";
        // About 1 KB of notes in words, of its own for every combatant (and every file).
        while (c.Notes.size() < 1024)
            c.Notes += std::string(notes == 'a' ? "Orc " : "Troll ") + std::to_string(row) +
                       " of the river clans: fights with a notched scimitar, fears fire, carries " +
                       std::to_string(c.Notes.size()) + " silver. ";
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


// The megabytes the history adds to play(context, battle), played once without one and once with.
template <typename Play>
void MeasureHistory(benchmark::State& state, Play play) {
    double added[2] = {0, 0};
    std::size_t steps = 0;
    for (const bool keep : {false, true}) {
        const double start = MegabytesInUse();
        NullScreen screen;
        screen.letGo = true;  // every Open goes through
        NullDialogs dialogs;
        RandomDice dice(12345);
        std::unique_ptr<Battle> battle = LongBattle();
        std::unique_ptr<History> history = keep ? std::make_unique<History>(*battle) : nullptr;
        CommandContext context{{*battle, screen, dice, {}, history.get()}, dialogs};
        AdvanceClock(context);
        play(context, dialogs);
        added[keep ? 1 : 0] = MegabytesInUse() - start;
        if (history) steps = history->size();
    }
    state.counters["steps_kept"] = static_cast<double>(steps);
    state.counters["battle_MB"] = added[0];
    state.counters["history_MB"] = added[1] - added[0];
}

// 10,000 steps of a long battle: Takes, and now and then a keystroke in a combatant's notes.
void BM_MemoryOf10000Steps(benchmark::State& state) {
    for (auto _ : state)
        MeasureHistory(state, [](CommandContext& context, Dialogs&) {
            for (int step = 0; step < 10000; ++step) {
                if (step % 10 == 9) {
                    const int row = 1 + (step / 10) % kMaxRows;
                    SelectCombatant(context, row - 1);
                    WriteFieldText(context, EditorField::Notes, context.battle.combatant(row).Notes + "!");
                } else {
                    Take(context);
                }
            }
        });
}
BENCHMARK(BM_MemoryOf10000Steps)->Unit(benchmark::kMillisecond)->Iterations(1);

// What one Take's step keeps, in bytes: the heap the history adds over 5,000 Takes, per Take.
void BM_StepOfATake(benchmark::State& state) {
    for (auto _ : state) {
        MeasureHistory(state, [](CommandContext& context, Dialogs&) {
            for (int step = 0; step < 5000; ++step) Take(context);
        });
        state.counters["bytes_per_Take"] = state.counters["history_MB"] * 1024.0 * 1024.0 / 5000.0;
    }
}
BENCHMARK(BM_StepOfATake)->Unit(benchmark::kMillisecond)->Iterations(1);

// 1,000 Opens of a full battle with 1 KB notes, two files in turn so that every Open replaces every
// note.
void BM_MemoryOf1000Opens(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / ("vesk-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string files[] = {(folder / "a.txt").string(), (folder / "b.txt").string()};
    for (int i = 0; i < 2; ++i) {
        std::unique_ptr<Battle> battle = LongBattle(i == 0 ? 'a' : 'A');
        std::ofstream(files[i], std::ios::binary) << BattleFileText(*battle);
    }
    for (auto _ : state)
        MeasureHistory(state, [&](CommandContext& context, Dialogs& dialogs) {
            for (int open = 0; open < 1000; ++open) {
                static_cast<NullDialogs&>(dialogs).path = files[open % 2];
                OpenBattle(context);
            }
        });
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_MemoryOf1000Opens)->Unit(benchmark::kMillisecond)->Iterations(1);

// 10,000 keystrokes in the notes, each a step of its own: one key in one combatant's notes, then
// the next combatant's.
void BM_MemoryOf10000NotesKeystrokes(benchmark::State& state) {
    for (auto _ : state)
        MeasureHistory(state, [](CommandContext& context, Dialogs&) {
            for (int key = 0; key < 10000; ++key) {
                const int row = 1 + key % kMaxRows;
                SelectCombatant(context, row - 1);
                WriteFieldText(context, EditorField::Notes, context.battle.combatant(row).Notes + "x");
            }
        });
}
BENCHMARK(BM_MemoryOf10000NotesKeystrokes)->Unit(benchmark::kMillisecond)->Iterations(1);

// What recording costs a Take of the core at the full table, without (0) and with (1) a history.
void BM_TakeWithoutAndWithHistory(benchmark::State& state) {
    NullScreen screen;
    RandomDice dice(12345);
    std::unique_ptr<Battle> battle = LongBattle();
    std::unique_ptr<History> history = state.range(0) != 0 ? std::make_unique<History>(*battle) : nullptr;
    Context context{*battle, screen, dice, {}, history.get()};
    AdvanceClock(context);
    for (auto _ : state) Take(context);
}
BENCHMARK(BM_TakeWithoutAndWithHistory)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
