// Choosing a combatant in a full table: the command's one refresh fills every field of the real
// main window's editor and draws the lists, the battle bar and the menus. Target: well inside one
// frame (under 2 ms median).
#include "Window.h"
#include "actions/ListOps.h"
#include "engine/Battle.h"
#include "ui/MainWindow.h"

#include <benchmark/benchmark.h>

namespace {

void BM_SelectCombatantAtAFullTable(benchmark::State& state) {
    vesk::MainWindow window;
    window.show();
    vesk::Battle& battle = window.battle();
    while (battle.CombatantCount < vesk::kMaxRows) vesk::NewCombatant(window.context());
    for (int row = 1; row <= battle.CombatantCount; ++row) {
        vesk::Combatant& c = battle.combatant(row);
        c.CurHp = static_cast<std::int16_t>(row % 40 - 5);
        c.OptHp = 40;
        c.Stuns = static_cast<std::int16_t>(row % 3);
        c.MustParry = "0 2,";
        c.BonusPenalty = "-10 1,5 3,20 2,";
        c.Notes = "A line of notes about this combatant.";
    }
    battle.State.Phase = 12;
    battle.State.Acting_Combatant = 1;
    int position = 0;
    for (auto _ : state) {
        window.Run(vesk::SelectCombatant, position);
        position = (position + 37) % vesk::kMaxRows;
    }
}
BENCHMARK(BM_SelectCombatantAtAFullTable)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    return vesk::bench::RunWithApplication(argc, argv);
}
