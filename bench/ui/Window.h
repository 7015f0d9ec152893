#pragma once

// What the benchmarks of the main window share: the application, made in main so that it goes
// before the statics Qt tears down at exit; a full table as the game master keeps it; the repaint
// a command leads to; and answers to the questions a command asks, without a message box.
#include "NullDialogs.h"
#include "actions/Command.h"
#include "actions/Dialogs.h"
#include "engine/Battle.h"
#include "engine/Screen.h"
#include "ui/MainMenus.h"
#include "ui/MainWindow.h"
#include "ui/QtDialogs.h"
#include "ui/QtScreen.h"

#include <benchmark/benchmark.h>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QPushButton>

#include <optional>
#include <string>

namespace vesk::bench {

// The benchmarks of one program, on the offscreen platform unless QT_QPA_PLATFORM names another.
inline int RunWithApplication(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// About 1 KB of notes in words, as a game master writes them, different for every combatant.
inline std::string LongNotes(int row) {
    std::string notes;
    while (notes.size() < 1024)
        notes += "Orc " + std::to_string(row) +
                 " of the river clans: fights with a notched scimitar, fears fire, " +
                 "flees below a third of its hits and carries " + std::to_string(notes.size()) + " silver. ";
    return notes;
}

// Counts the paint events of every widget, so that a benchmark can wait for the repaint.
class PaintCounter final : public QObject {
public:
    PaintCounter() { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    PaintCounter(const PaintCounter&) = delete;
    PaintCounter& operator=(const PaintCounter&) = delete;

    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// Runs the event loop until the windows are painted: as long as a round of it paints something,
// and at least until the first paint. False when nothing was painted at all.
inline bool Repaint(PaintCounter& counter) {
    const int before = counter.paints;
    for (int round = 0; round < 1000; ++round) {
        const int seen = counter.paints;
        QApplication::processEvents();
        if (counter.paints == seen && seen != before) return true;
    }
    return counter.paints != before;
}

// The questions of Open and Delete answered Yes, a file dialog answered with `path`; the refresh,
// the focus and the caption go to the window as they do for a person.
class Answers final : public Screen, public NullDialogs {
public:
    explicit Answers(MainWindow& window) : window_(window) {}

    CommandContext Context() {
        const vesk::Context& own = window_.context();
        return CommandContext{{own.battle, *this, own.dice, own.saveBattle, own.history}, *this};
    }

    void Refresh() override { window_.screen().Refresh(); }
    void FocusTake() override { window_.screen().FocusTake(); }
    void FocusName() override { window_.screen().FocusName(); }
    void ShowCaption(const std::string& caption) override { window_.screen().ShowCaption(caption); }
    void Notice(const std::string&, const std::string&) override {}
    void RuleBroken(const std::string&, const std::string&) override {}
    void FileError(const std::string&, const std::string&) override {}
    bool Ask(const std::string&, const std::string&) override { return true; }
    Answer AskYesNoCancel(const std::string&, const std::string&) override { return Answer::No; }
    std::optional<std::string> InputBox(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    void Beep() override {}
    std::optional<std::string> ChooseAutosaveFile() override { return std::nullopt; }

private:
    MainWindow& window_;
};

// The window at a full table in a running battle: 100 combatants with 1 KB of notes each and 100
// events, the prompt and the autosave off as the game master would switch them off.
struct FullTable {
    MainWindow window;

    explicit FullTable(bool timeline = true) {
        window.show();
        window.menus().mnuPrompt->trigger();
        window.menus().mnuAutosave->trigger();
        if (!timeline) window.menus().mnuViewTimeline->trigger();
        auto* newCombatant = window.findChild<QPushButton*>("cmdNew");
        for (int i = 0; i < kMaxRows; ++i) newCombatant->click();
        Battle& battle = window.battle();
        for (int row = 1; row <= battle.CombatantCount; ++row) {
            Combatant& c = battle.combatant(row);
            c.OptHp = c.CurHp = 60;
            c.Delay = static_cast<std::int16_t>(5 + row % 11);
            c.NextAction = static_cast<std::int16_t>(row % 30);
            c.WS = static_cast<std::int16_t>(4 + row % 5);
            c.Attacks = "Broadsword 60, shield bash 35";
            c.Notes = LongNotes(row);
        }
        for (int row = 1; row <= kMaxRows; ++row)
            battle.event(row) =
                BattleEvent{static_cast<std::int16_t>(30000 + row), "Event " + std::to_string(row)};
        battle.EventCount = kMaxRows;
        battle.State.Phase = 0;
        window.ShowBattle();
        window.findChild<QPushButton*>("cmdRefresh")->click();
        QApplication::processEvents();
    }
};

}  // namespace vesk::bench
