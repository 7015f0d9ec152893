// The undo history over a long battle at full tables. The memory it adds over a long battle at full tables:
// 10,000 steps (Takes, and now and then a keystroke in a combatant's long notes) with 100 combatants of 1 KB
// notes each and 100 events, compared with the same battle played without a history.
#include "NullScreen.h"
#include "actions/Editor.h"
#include "actions/ListOps.h"
#include "actions/TakeSaveNothing.h"
#include "engine/Battle.h"
#include "engine/Clock.h"
#include "engine/Context.h"
#include "engine/Dice.h"
#include "engine/History.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <string>

namespace {

using namespace vesk;

double MegabytesInUse() {
    malloc_trim(0);
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

std::unique_ptr<Battle> LongBattle() {
    auto battle = std::make_unique<Battle>();
    for (int row = 1; row <= kMaxRows; ++row) {
        Combatant& c = battle->combatant(row);
        c.Name = "Fighter " + std::to_string(row);
        c.OptHp = c.CurHp = 60;
        c.Delay = static_cast<std::int16_t>(10 + row % 7);
        c.WS = static_cast<std::int16_t>(5 + row % 4);
        c.NextAction = static_cast<std::int16_t>(row % 25);
        c.Attacks = "Broadsword 60, shield bash 35";
        c.Notes = std::string(1024, static_cast<char>('a' + row % 26));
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

// Plays the 10,000 steps; returns the megabytes in use at the end, the battle still held.
double PlaySteps(bool keepHistory, std::size_t& steps) {
    NullScreen screen;
    RandomDice dice(12345);
    std::unique_ptr<Battle> battle = LongBattle();
    std::unique_ptr<History> history = keepHistory ? std::make_unique<History>(*battle) : nullptr;
    Context context{*battle, screen, dice, {}, history.get()};
    AdvanceClock(context);
    for (int step = 0; step < 10000; ++step) {
        if (step % 10 == 9) {
            const int row = 1 + (step / 10) % kMaxRows;
            SelectCombatant(context, row - 1);
            WriteFieldText(context, EditorField::Notes, battle->combatant(row).Notes + "!");
        } else {
            Take(context);
        }
    }
    steps = history ? history->size() : 0;
    return MegabytesInUse();
}

void BM_MemoryOf10000Steps(benchmark::State& state) {
    for (auto _ : state) {
        std::size_t steps = 0;
        const double start = MegabytesInUse();
        const double without = PlaySteps(false, steps) - start;
        const double with = PlaySteps(true, steps) - start;
        state.counters["steps"] = static_cast<double>(steps);
        state.counters["battle_MB"] = without;
        state.counters["history_added_MB"] = with - without;
    }
}
BENCHMARK(BM_MemoryOf10000Steps)->Unit(benchmark::kMillisecond)->Iterations(1);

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
