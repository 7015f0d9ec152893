// The main window's side of the crash journal: the battle brought back at the start, the journal
// kept from then on, and the one warning when it cannot be written.
#include "ui/MainWindow.h"

#include "storage/BattleJournal.h"

#include <QMetaObject>
#include <QPointer>

namespace vesk {

void MainWindow::BringBack(BroughtBack brought) {
    const Preferences preferences = battle_.Prefs;
    battle_ = std::move(*brought.battle);
    battle_.Prefs = preferences;
    history_ = std::move(*brought.history);
    ShowBattle();
}

void MainWindow::KeepJournal(std::unique_ptr<BattleJournal> journal) {
    journal_ = std::move(journal);
    BattleJournal* kept = journal_.get();
    context_.stepEnded = [kept] { kept->StepEnded(); };
}

void MainWindow::WarnOfJournalProblem(const std::string& reason) {
    // Queued, so that a thread other than the window's never touches it; a window gone by then
    // takes the message with it.
    QMetaObject::invokeMethod(
        this,
        [this, reason] {
            if (std::exchange(journalWarned_, true)) return;
            screen_.RuleBroken("Battle steps cannot be kept for recovery: " + reason, kTitle);
        },
        Qt::QueuedConnection);
}

}  // namespace vesk
