// A long battle played through the real main window: Take clicked on whoever the clock brought
// forward, at a full table of 100 combatants. Measures one Take (the command with its one
// refresh of the window), with 100 events ahead and the timeline shown or hidden, and with the
// players' window open; and the memory in use after the 100th and after the 20,000th Take, then with
// the log of those 20,000 Takes shown in the log viewer.
#include "Window.h"
#include "engine/Battle.h"
#include "ui/MainMenus.h"
#include "ui/MainWindow.h"

#include <benchmark/benchmark.h>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>

#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The memory the program holds, after the allocator has given back what it can.
double MegabytesInUse() {
    malloc_trim(0);
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// The most memory the process has held so far (the kernel's high-water mark).
double PeakMegabytes() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return 0;
    char line[256];
    long kilobytes = 0;
    while (std::fgets(line, sizeof line, status) != nullptr)
        if (std::strncmp(line, "VmHWM:", 6) == 0) kilobytes = std::atol(line + 6);
    std::fclose(status);
    return static_cast<double>(kilobytes) / 1024.0;
}

// The window at a full table in a running battle, with the prompt and the autosave off as the
// game master would switch them off in the Preferences menu.
struct Table {
    vesk::MainWindow window;
    QPushButton* take = nullptr;
    int events = 0;

    explicit Table(int eventsAhead = 0, bool timeline = true) : events(eventsAhead) {
        window.show();
        window.menus().mnuPrompt->trigger();
        window.menus().mnuAutosave->trigger();
        if (!timeline) window.menus().mnuViewTimeline->trigger();
        auto* newCombatant = window.findChild<QPushButton*>("cmdNew");
        for (int i = 0; i < vesk::kMaxRows; ++i) newCombatant->click();
        Restart();
        take = window.findChild<QPushButton*>("cmdTake");
    }

    // Everyone at full health with a little to tell, acting within the first round.
    void Restart() {
        vesk::Battle& battle = window.battle();
        for (int row = 1; row <= battle.CombatantCount; ++row) {
            vesk::Combatant& c = battle.combatant(row);
            c.OptHp = 60;
            c.CurHp = 60;
            c.Delay = static_cast<std::int16_t>(5 + row % 11);
            c.NextAction = static_cast<std::int16_t>(row % 30);
            c.WS = static_cast<std::int16_t>(4 + row % 5);
            c.Attacks = "Broadsword 60, shield bash 35";
            c.Notes = "Veteran of the river war; fights to the last.";
        }
        battle.State.Phase = 0;
        battle.State.Last_Bleeding_Phase = 0;
        battle.State.Next_AutoSave = 10;
        window.ShowBattle();
        window.findChild<QPushButton*>("cmdRefresh")->click();
    }

    void Take() {
        take->click();
        if (window.battle().State.Phase > 30000) Restart();
        TopUpEvents();
    }

    // The events taken are replaced by new ones within the next ten rounds, so that as many
    // always lie ahead.
    void TopUpEvents() {
        vesk::Battle& battle = window.battle();
        while (battle.EventCount < events) {
            const int phase = battle.State.Phase + 20 + (battle.EventCount * 37 + battle.State.Phase) % 480;
            battle.event(++battle.EventCount) =
                vesk::BattleEvent{static_cast<std::int16_t>(phase), "Reinforcements"};
        }
    }
};

// Take at 100 combatants and 100 events, with the timeline shown (1) and hidden (0).
void BM_TakeThroughTheWindow(benchmark::State& state) {
    Table table(vesk::kMaxRows, state.range(0) != 0);
    table.TopUpEvents();
    for (auto _ : state) table.Take();
}
BENCHMARK(BM_TakeThroughTheWindow)
    ->ArgName("timeline")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same with the players' window open beside it, every tenth combatant hidden and the events
// shown: each Take then also redraws the players' view. Compare its median with the one above.
void BM_TakeWithThePlayersWindowOpen(benchmark::State& state) {
    Table table;
    vesk::Battle& battle = table.window.battle();
    for (int row = 10; row <= battle.CombatantCount; row += 10)
        battle.combatant(row).HiddenFromPlayers = true;
    battle.Prefs.ShowEventsToPlayers = true;
    table.window.menus().mnuViewPlayers->trigger();
    for (auto _ : state) table.Take();
}
BENCHMARK(BM_TakeWithThePlayersWindowOpen)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_MemoryOver20000Takes(benchmark::State& state) {
    for (auto _ : state) {
        Table table;
        double after100 = 0;
        for (int take = 1; take <= 20000; ++take) {
            table.Take();
            // Let the window paint and the deferred deletions happen, as between clicks of a person.
            if (take % 50 == 0) QApplication::processEvents();
            if (take == 100) after100 = MegabytesInUse();
        }
        const double after20000 = MegabytesInUse();
        // The viewer shows the log modally; close it once it has been drawn.
        QTimer::singleShot(0, [] {
            QApplication::processEvents();
            if (auto* viewer = qobject_cast<QDialog*>(QApplication::activeModalWidget())) viewer->reject();
        });
        table.window.menus().mnuLog->trigger();
        state.counters["in_use_MB_after_100"] = after100;
        state.counters["in_use_MB_after_20000"] = after20000;
        state.counters["growth_MB"] = after20000 - after100;
        state.counters["peak_MB_with_log_shown"] = PeakMegabytes();
        state.counters["log_MB"] =
            static_cast<double>(table.window.battle().State.LogText.size()) / (1024.0 * 1024.0);
    }
}
BENCHMARK(BM_MemoryOver20000Takes)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    return vesk::bench::RunWithApplication(argc, argv);
}
