#include "NullScreen.h"
#include "actions/TakeSaveNothing.h"
#include "engine/Battle.h"
#include "engine/Clock.h"
#include "engine/Context.h"
#include "engine/Dice.h"
#include "engine/Upkeep.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace vesk;

// A full table: 100 combatants, some of them out, bleeding and healing, and 100 events spread
// over the battle.
Battle FullBattle() {
    Battle battle;
    for (int row = 1; row <= kMaxRows; ++row) {
        Combatant& c = battle.combatant(row);
        c.Name = "Fighter " + std::to_string(row);
        c.OptHp = 50;
        c.CurHp = static_cast<std::int16_t>(row % 10 == 0 ? 0 : 40);
        c.Bleed = static_cast<std::int16_t>(row % 3);
        c.Clot = 30;
        c.Heal = 5;
        c.Delay = static_cast<std::int16_t>(10 + row % 7);
        c.WS = static_cast<std::int16_t>(5 + row % 4);
        c.NextAction = static_cast<std::int16_t>(row % 25);
        c.LostInits = static_cast<std::int16_t>(row % 5 == 0 ? 2 : 0);
        c.MustParry = row % 4 == 0 ? "-20 2," : "";
    }
    battle.CombatantCount = kMaxRows;
    for (int row = 1; row <= kMaxRows; ++row)
        battle.event(row) =
            BattleEvent{static_cast<std::int16_t>(row * 97 % 5000), "Event " + std::to_string(row)};
    battle.EventCount = kMaxRows;
    battle.State.Phase = 0;
    battle.Prefs.AutoSave = false;
    battle.Prefs.PromptForLogActions = false;
    return battle;
}

// One action of the game master: Take whatever the clock brought forward, which reschedules the
// actor (or removes the event) and advances the clock.
void BM_TakeAndAdvance(benchmark::State& state) {
    NullScreen screen;
    RandomDice dice(12345);
    Battle battle = FullBattle();
    Context context{battle, screen, dice, {}};
    AdvanceClock(context);
    for (auto _ : state) {
        Take(context);
        benchmark::DoNotOptimize(battle.State.Phase);
        if (battle.State.Phase > 20000 || battle.EventCount == 0) {
            state.PauseTiming();
            battle = FullBattle();
            AdvanceClock(context);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_TakeAndAdvance);

// The clock alone, re-choosing over the full tables without anyone acting.
void BM_AdvanceClock(benchmark::State& state) {
    NullScreen screen;
    RandomDice dice(12345);
    Battle battle = FullBattle();
    battle.State.Last_Bleeding_Phase = 99999;
    Context context{battle, screen, dice, {}};
    for (auto _ : state) {
        AdvanceClock(context);
        benchmark::DoNotOptimize(battle.State.Acting_Combatant);
    }
}
BENCHMARK(BM_AdvanceClock);

// The upkeep of a round at the full table: two in three combatants bleed and clot, everyone heals.
void BM_RunUpkeep(benchmark::State& state) {
    NullScreen screen;
    RandomDice dice(12345);
    const Battle start = FullBattle();
    Battle battle = start;
    battle.State.Phase = 50;
    Context context{battle, screen, dice, {}};
    int upkeeps = 0;
    for (auto _ : state) {
        RunUpkeep(context);
        benchmark::DoNotOptimize(battle.combatant(1).CurHp);
        // Wounds run their course within a few rounds; start again with the same wounds.
        if (++upkeeps % 8 == 0) {
            state.PauseTiming();
            battle = start;
            battle.State.Phase = 50;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_RunUpkeep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
