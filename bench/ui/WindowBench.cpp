// A command through the real main window, with the refresh it asks for and, with repaint:1, the
// repaint that follows (the event loop run until the windows are painted), as a person sees it:
// 100 combatants with 1 KB of notes and 100 events, the timeline and the players' window shown.
// Targets: Take, Undo and Open at most 2 ms median with the repaint; undo and redo of any step
// (a Take, an Open, a Delete at the full table) at most 1 ms median without it. Run it offscreen
// and under a real X server (README, "Benchmarks").
#include "Window.h"
#include "actions/FileCommands.h"
#include "actions/ListOps.h"
#include "storage/BattleFile.h"
#include "ui/BattleBar.h"
#include "ui/CombatantEditor.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

using vesk::bench::Answers;
using vesk::bench::FullTable;
using vesk::bench::PaintCounter;

// The full table with the players' window open beside the main window, each command followed by
// the repaint when the benchmark's argument asks for it.
struct Shown {
    FullTable table;
    Answers answers{table.window};
    PaintCounter counter;
    bool repaint;

    explicit Shown(const benchmark::State& state, bool players = true) : repaint(state.range(0) != 0) {
        if (players) table.window.menus().mnuViewPlayers->trigger();
        Settle();
    }

    void Settle() {
        if (repaint) vesk::bench::Repaint(counter);
    }

    // A battle file of the full table with other hits, for Open.
    std::string SaveCopy(const QTemporaryDir& folder) {
        vesk::Battle& battle = table.window.battle();
        const vesk::Battle before = battle;
        for (int row = 1; row <= battle.CombatantCount; ++row)
            battle.combatant(row).CurHp = static_cast<std::int16_t>(row % 50);
        answers.path = folder.filePath("battle.txt").toStdString();
        vesk::CommandContext context = answers.Context();
        if (!vesk::SaveBattle(context, answers.path)) return {};
        battle = before;
        table.window.ShowBattle();
        return answers.path;
    }
};

// Each case with and without the repaint, five times over, in microseconds.
void WithAndWithoutRepaint(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgName("repaint")
        ->Arg(0)
        ->Arg(1)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
}

// Undo and redo from the Edit menu, back over `span` steps and forward again, one per iteration.
void UndoAndRedo(benchmark::State& state, Shown& shown, int span) {
    vesk::MainMenus& menus = shown.table.window.menus();
    int done = 0;
    bool back = true;
    for (auto _ : state) {
        (back ? menus.mnuEditUndo : menus.mnuEditRedo)->trigger();
        shown.Settle();
        if (++done % span == 0) back = !back;
    }
}

// With players:0 the players' window stays closed, for comparison.
void BM_Take(benchmark::State& state) {
    Shown shown(state, state.range(1) != 0);
    auto* take = shown.table.window.battleBar().cmdTake;
    for (auto _ : state) {
        take->click();
        shown.Settle();
    }
}
BENCHMARK(BM_Take)
    ->ArgNames({"repaint", "players"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_UndoOrRedoTake(benchmark::State& state) {
    Shown shown(state);
    auto* take = shown.table.window.battleBar().cmdTake;
    for (int i = 0; i < 200; ++i) take->click();
    shown.Settle();
    UndoAndRedo(state, shown, 100);
}
BENCHMARK(BM_UndoOrRedoTake)->Apply(WithAndWithoutRepaint);

void BM_Open(benchmark::State& state) {
    Shown shown(state);
    const QTemporaryDir folder;
    if (shown.SaveCopy(folder).empty()) state.SkipWithError("the battle file could not be written");
    for (auto _ : state) {
        vesk::CommandContext context = shown.answers.Context();
        vesk::OpenBattle(context);
        shown.Settle();
    }
}
BENCHMARK(BM_Open)->Apply(WithAndWithoutRepaint);

// The Open replaces every combatant's hits: its undo and its redo change the whole table.
void BM_UndoOrRedoOpen(benchmark::State& state) {
    Shown shown(state);
    const QTemporaryDir folder;
    if (shown.SaveCopy(folder).empty()) state.SkipWithError("the battle file could not be written");
    vesk::CommandContext context = shown.answers.Context();
    vesk::OpenBattle(context);
    shown.Settle();
    UndoAndRedo(state, shown, 1);
}
BENCHMARK(BM_UndoOrRedoOpen)->Apply(WithAndWithoutRepaint);

// Deleting the first combatant moves every row below it up by one.
void BM_UndoOrRedoDelete(benchmark::State& state) {
    Shown shown(state);
    vesk::CommandContext context = shown.answers.Context();
    vesk::SelectCombatant(context, 0);
    vesk::DeleteSelectedCombatant(context);
    shown.Settle();
    UndoAndRedo(state, shown, 1);
}
BENCHMARK(BM_UndoOrRedoDelete)->Apply(WithAndWithoutRepaint);

// A keystroke in a box of the editor, then Backspace: each is written back to the record and shown
// by every view. Box 0 is the name, 1 the hits, 2 the notes (1 KB).
void BM_KeystrokeInTheEditor(benchmark::State& state) {
    Shown shown(state);
    vesk::CombatantEditor& editor = shown.table.window.editor();
    QWidget* boxes[] = {editor.txtName, editor.txtCurHp, editor.txtNotes};
    QWidget* box = boxes[state.range(1)];
    box->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(box)) line->end(false);
    if (auto* notes = qobject_cast<QPlainTextEdit*>(box)) notes->moveCursor(QTextCursor::End);
    shown.Settle();
    bool typed = false;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, typed ? Qt::Key_Backspace : Qt::Key_5, Qt::NoModifier,
                        typed ? QString() : QStringLiteral("5"));
        QApplication::sendEvent(box, &press);
        typed = !typed;
        shown.Settle();
    }
}
BENCHMARK(BM_KeystrokeInTheEditor)
    ->ArgNames({"repaint", "box"})
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Texts as long as a battle file may hold: a name of 1 MB on the combatant who acts (a Take
// brings it back to the bar, the list and every view), and notes of 300 KB on one line (a choice
// in the list brings them into the editor and back out). Both within the same refresh budget.
void BM_LongTexts(benchmark::State& state) {
    Shown shown(state);
    vesk::Battle& battle = shown.table.window.battle();
    const bool name = state.range(1) == 0;
    if (name) {
        for (int row = 1; row <= battle.CombatantCount; ++row) battle.combatant(row).NextAction = 5000;
        battle.combatant(1).Name = std::string(1 << 20, 'N');
        battle.combatant(1).NextAction = 0;
    } else {
        battle.combatant(2).Notes = std::string(300 * 1024, 'n');
        for (std::size_t at = 7; at < battle.combatant(2).Notes.size(); at += 8)
            battle.combatant(2).Notes[at] = ' ';
    }
    shown.table.window.ShowBattle();
    shown.Settle();
    auto* take = shown.table.window.battleBar().cmdTake;
    int position = 0;
    for (auto _ : state) {
        if (name) {
            take->click();
            battle.combatant(1).NextAction = static_cast<std::int16_t>(battle.State.Phase);
        } else {
            position = 1 - position;
            shown.table.window.Run(vesk::SelectCombatant, position);
        }
        shown.Settle();
    }
}
BENCHMARK(BM_LongTexts)
    ->ArgNames({"repaint", "notes"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A must-parry list of 300 KB (some 35,000 entries, as a battle file may hold it) on one
// combatant: a choice in the list brings it into the editor and back out.
void BM_LongEffectList(benchmark::State& state) {
    Shown shown(state);
    vesk::Battle& battle = shown.table.window.battle();
    std::string list;
    for (int i = 1; list.size() < 300 * 1024; ++i) list += "-" + std::to_string(i) + " 2,";
    battle.combatant(2).MustParry = list;
    shown.table.window.ShowBattle();
    shown.Settle();
    int position = 0;
    for (auto _ : state) {
        position = 1 - position;
        shown.table.window.Run(vesk::SelectCombatant, position);
        shown.Settle();
    }
}
BENCHMARK(BM_LongEffectList)->Apply(WithAndWithoutRepaint);

}  // namespace

int main(int argc, char** argv) {
    return vesk::bench::RunWithApplication(argc, argv);
}
