// Undo, Redo and the history window at full tables through the real main window: 100 combatants
// with 1 KB notes each and 100 events, after 10,000 Takes. Each figure includes the one refresh of
// the window.
#include "Window.h"
#include "engine/Battle.h"
#include "engine/History.h"
#include "ui/MainMenus.h"
#include "ui/MainWindow.h"

#include <benchmark/benchmark.h>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <memory>
#include <string>

namespace {

struct Table {
    vesk::MainWindow window;

    Table() {
        window.show();
        window.menus().mnuPrompt->trigger();
        window.menus().mnuAutosave->trigger();
        auto* newCombatant = window.findChild<QPushButton*>("cmdNew");
        for (int i = 0; i < vesk::kMaxRows; ++i) newCombatant->click();
        vesk::Battle& battle = window.battle();
        for (int row = 1; row <= battle.CombatantCount; ++row) {
            vesk::Combatant& c = battle.combatant(row);
            c.OptHp = c.CurHp = 60;
            c.Delay = static_cast<std::int16_t>(5 + row % 11);
            c.NextAction = static_cast<std::int16_t>(row % 30);
            c.WS = static_cast<std::int16_t>(4 + row % 5);
            c.Notes = vesk::bench::LongNotes(row);
        }
        for (int row = 1; row <= vesk::kMaxRows; ++row)
            battle.event(row) =
                vesk::BattleEvent{static_cast<std::int16_t>(30000 + row), "Event " + std::to_string(row)};
        battle.EventCount = vesk::kMaxRows;
        battle.State.Phase = 0;
        window.ShowBattle();
        window.findChild<QPushButton*>("cmdRefresh")->click();
        auto* take = window.findChild<QPushButton*>("cmdTake");
        for (int i = 0; i < 10000; ++i) take->click();
        QApplication::processEvents();
    }
};

// One undo or one redo of a Take, from the Edit menu: back over 100 Takes, then forward again.
void BM_UndoOrRedoOneTake(benchmark::State& state) {
    Table table;
    vesk::MainMenus& menus = table.window.menus();
    int done = 0;
    bool back = true;
    for (auto _ : state) {
        (back ? menus.mnuEditUndo : menus.mnuEditRedo)->trigger();
        if (++done % 100 == 0) back = !back;
    }
    state.counters["steps"] = static_cast<double>(table.window.history().size());
}
BENCHMARK(BM_UndoOrRedoOneTake)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A Take at the same table, for comparison: the refresh of the window is the same.
void BM_TakeAtTheSameTable(benchmark::State& state) {
    Table table;
    auto* take = table.window.findChild<QPushButton*>("cmdTake");
    for (auto _ : state) take->click();
}
BENCHMARK(BM_TakeAtTheSameTable)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The history window opened from the menu, the line 1,000 steps back chosen with Enter: the
// window's list, the going back and the refresh.
void BM_GoBack1000StepsInTheHistoryWindow(benchmark::State& state) {
    Table table;
    vesk::History& history = table.window.history();
    const std::size_t end = history.size();
    for (auto _ : state) {
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) return;
            auto* list = dialog->findChild<QTreeWidget*>("lisSteps");
            list->setCurrentItem(list->topLevelItem(list->indexOfTopLevelItem(list->currentItem()) - 1000));
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(list, &enter);
        });
        table.window.menus().mnuEditHistory->trigger();
        if (history.Point() != end - 1000) state.SkipWithError("the window did not go back 1,000 steps");
        state.PauseTiming();
        history.GoTo(table.window.battle(), end);
        table.window.ShowBattle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GoBack1000StepsInTheHistoryWindow)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    return vesk::bench::RunWithApplication(argc, argv);
}
