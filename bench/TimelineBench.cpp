#include "engine/Battle.h"
#include "engine/Timeline.h"
#include "engine/UpkeepPreview.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace {

using namespace vesk;

// Full tables in the middle of a battle: everyone wounded, some out, lost initiatives and ties.
Battle FullBattle() {
    Battle battle;
    battle.State.Phase = 140;
    battle.State.Last_Bleeding_Phase = 100;
    std::mt19937 random(5);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    battle.CombatantCount = kMaxRows;
    for (int row = 1; row <= kMaxRows; ++row) {
        Combatant& c = battle.combatant(row);
        c.Name = "Orc warrior " + std::to_string(row);
        c.NextAction = static_cast<std::int16_t>(pick(140, 260));
        c.LostInits = static_cast<std::int16_t>(pick(0, 4) == 0);
        c.Saves = static_cast<std::int16_t>(pick(0, 3));
        c.OptHp = 60;
        c.CurHp = static_cast<std::int16_t>(pick(-10, 60));
        c.Bleed = static_cast<std::int16_t>(pick(0, 6));
        c.Clot = static_cast<std::int16_t>(pick(0, 60));
        c.Heal = static_cast<std::int16_t>(pick(0, 20));
        if (pick(0, 5) == 0) c.MustParry = "-20 2,";
    }
    battle.EventCount = kMaxRows;
    for (int row = 1; row <= kMaxRows; ++row)
        battle.event(row) =
            BattleEvent{static_cast<std::int16_t>(pick(140, 400)), "Reinforcements " + std::to_string(row)};
    return battle;
}

// What the window computes after every command: the order and the next upkeep's preview.
void TimelineAndPreview(benchmark::State& state) {
    const Battle battle = FullBattle();
    for (auto _ : state) {
        Timeline timeline = ComputeTimeline(battle);
        std::vector<UpkeepForecast> preview = PreviewUpkeep(battle);
        std::size_t text = 0;
        for (const UpkeepForecast& f : preview) text += DescribeForecast(battle, f).size();
        benchmark::DoNotOptimize(timeline);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(TimelineAndPreview)->Unit(benchmark::kMicrosecond);

// The longest walk the upkeeps can make: everyone bleeding and healing, and one event far away,
// so that the timeline passes some 600 upkeeps.
void TimelineToAFarEvent(benchmark::State& state) {
    Battle battle = FullBattle();
    battle.EventCount = 1;
    battle.event(1).Phase = 30000;
    for (auto _ : state) {
        Timeline timeline = ComputeTimeline(battle);
        benchmark::DoNotOptimize(timeline);
    }
}
BENCHMARK(TimelineToAFarEvent)->Unit(benchmark::kMicrosecond);

}  // namespace
