/*
 * Rescues the battle of a run that did not close its journal, and starts the journal of this run.
 * OfferLeftJournal comes first and its result goes into KeepJournal, which may have to put the old
 * battle into the window before the new journal is made from it. The old journal file is deleted
 * only when it holds nothing worth keeping or the new journal works; otherwise it is set aside.
 */
#include "ui/Recovery.h"

#include "engine/Screen.h"
#include "ui/MainWindow.h"
#include "ui/Mirror.h"

#include <QMessageBox>
#include <QPointer>
#include <QStandardPaths>

#include <memory>

namespace vesk {

std::string JournalFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString();
}

// Both members of the result are set after a Yes; on every other path both are empty.
LeftBattle OfferLeftJournal(const std::string& folder) {
    LeftBattle left;
    left.journal = FindLeftJournal(folder);
    if (!left.journal) return left;
    std::optional<BroughtBack> brought = BringBack(left.journal->bytes());
    // An empty file, or one that breaks off within the opening kJournalMagic, is removed silently.
    // Other unreadable content is set aside and reported.
    if (!brought) {
        // Killed before it held anything: there is nothing to lose.
        if (left.journal->bytes().size() <= kJournalMagic.size() &&
            std::string_view(kJournalMagic).starts_with(left.journal->bytes())) {
            left.journal->Remove();
        } else {
            const std::string kept = left.journal->SetAside();
            QMessageBox box(
                QMessageBox::Warning, Q(kTitle),
                Q("VESK was not closed properly, and the battle it held cannot be brought back: its "
                  "journal is damaged." +
                  (kept.empty() ? std::string() : " It is kept as " + kept + ".")),
                QMessageBox::Ok);
            // The text can hold a path, in which Qt might otherwise take characters such as < for
            // markup.
            box.setTextFormat(Qt::PlainText);
            box.exec();
        }
        left.journal.reset();
        return left;
    }
    if (!WorthBringingBack(*brought)) {
        left.journal->Remove();
        left.journal.reset();
        return left;
    }
    QMessageBox box(QMessageBox::Question, Q(kTitle), Q(BringBackQuestion(*brought)),
                    QMessageBox::Yes | QMessageBox::No);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    // Esc or closing the box counts as No, which sets the journal aside and deletes nothing.
    box.setEscapeButton(QMessageBox::No);
    if (box.exec() == QMessageBox::Yes) {
        left.brought = std::move(brought);
    } else {
        left.journal->SetAside();
        left.journal.reset();
    }
    return left;
}

void KeepJournal(MainWindow& window, const std::string& folder, LeftBattle left) {
    // Must come before the new journal is made, which is given the window's battle and history.
    if (left.brought) window.BringBack(std::move(*left.brought));
    std::string reason;
    const std::string path = NewJournalPath(folder, reason);
    if (path.empty()) {
        window.WarnOfJournalProblem(reason);
        // With no new journal, the old file is still the battle's copy on disk, so it is kept.
        if (left.journal) left.journal->SetAside();
        return;
    }
    QPointer<MainWindow> told(&window);
    auto journal = std::make_unique<BattleJournal>(path, window.battle(), window.history(),
                                                   [told](const std::string& problem) {
                                                       // From the writer's thread: the window is asked to
                                                       // tell it in its own turn.
                                                       if (told) told->WarnOfJournalProblem(problem);
                                                   });
    if (left.journal) {
        // The battle brought back is safe in this run's journal before the old one goes.
        journal->writer().Flush();
        if (journal->writer().Working())
            left.journal->Remove();
        else
            left.journal->SetAside();
    }
    window.KeepJournal(std::move(journal));
}

}  // namespace vesk
