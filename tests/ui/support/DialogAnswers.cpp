/*
 * Lets a test answer modal dialogs that would otherwise block it, and works widgets through key
 * events. AnswerNextModal is the base: it returns at once, and a polling timer calls the answer
 * from within the modal's own event loop, so it must be called before the action that opens the
 * dialog. The typed answers go through AnswerModal, which checks class and name and notes a
 * mismatch in the caller's list. Whatever is handed over by reference or pointer must live until
 * the answer has run or the time is up.
 */
#include "ui/support/DialogAnswers.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QTest>
#include <QTimer>
#include <memory>

namespace vesk::test {

// Asks for activation but still returns false, because the focus arrives later through the event
// loop; a following poll then finds the window active.
bool ReadyToAnswer(QWidget* modal) {
    if (modal == nullptr || !modal->isVisible()) return false;
    if (modal->isActiveWindow()) return true;
    modal->activateWindow();
    return false;
}

// Polls every 10 ms and calls `answer` at most once. When the time runs out the timer goes away
// without a word, so a caller learns of a missing modal only from what its answer failed to
// record.
void AnswerNextModal(std::function<void(QWidget*)> answer, int timeoutMs) {
    // Owned by the application, since the caller's scope usually ends before the modal appears;
    // the counters are shared with the handler for the same reason.
    auto timer = new QTimer(qApp);
    // Counts ticks, not milliseconds: a timeout of 5000 gives 500 polls.
    auto remaining = std::make_shared<int>(timeoutMs / 10);
    // A modal is answered once it is the active window, as a person answers what is in front: a
    // busy machine shows it before it gets the focus. A platform that never activates it gets 2 s.
    auto patience = std::make_shared<int>(200);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, remaining, patience, answer]() {
        QWidget* modal = QApplication::activeModalWidget();
        // The order matters: patience is spent only on ticks where a visible modal is not active,
        // 200 ticks of 10 ms making the 2 s.
        if (ReadyToAnswer(modal) || (modal != nullptr && modal->isVisible() && --*patience <= 0)) {
            // Stopped before the answer runs, because the answer may open a nested event loop in
            // which the timer would fire again and answer twice. deleteLater is used because this
            // code runs inside the timer's own signal.
            timer->stop();
            timer->deleteLater();
            answer(modal);
            return;
        }
        if (--*remaining <= 0) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

// Enters the path and accepts, and tries again from a timer if the dialog stays open.
void ChooseFile(QFileDialog& dialog, const QString& path) {
    const auto choose = [&dialog, path]() {
        // Qt's own file dialog has a line box of this name; a dialog without it gets the path
        // through selectFile.
        if (auto* name = dialog.findChild<QLineEdit*>("fileNameEdit"))
            name->setText(path);
        else
            dialog.selectFile(path);
        // accept() is protected in QFileDialog; the slot is reached through the meta-object.
        QMetaObject::invokeMethod(&dialog, "accept", Qt::DirectConnection);
    };
    choose();
    // Usually the first accept closes the dialog and no timer is needed.
    if (!dialog.isVisible()) return;
    // The timer belongs to the dialog, so it goes with it.
    auto* retry = new QTimer(&dialog);
    retry->setInterval(25);
    // 200 ticks of 25 ms limit the retries to about 5 s.
    auto tries = std::make_shared<int>(200);
    QObject::connect(retry, &QTimer::timeout, &dialog, [retry, tries, choose, &dialog]() {
        // A hidden dialog may still exist, so visibility is checked first; otherwise it would be
        // accepted a second time.
        if (!dialog.isVisible() || --*tries <= 0) {
            retry->stop();
            return;
        }
        choose();
    });
    retry->start();
}

void AnswerAndClose(std::function<void(QWidget*)> answer) {
    AnswerNextModal([answer](QWidget* modal) {
        // The answer may close and destroy the modal; the guarded pointer turns null then, and the
        // check below does nothing.
        QPointer<QWidget> guard(modal);
        answer(modal);
        if (auto* dialog = qobject_cast<QDialog*>(guard.data()); dialog != nullptr && dialog->isVisible())
            dialog->reject();
    });
}

bool Activate(QWidget& window, int timeoutMs) {
    window.activateWindow();
    // Activation is only a request to the window system, so this waits for it and returns false
    // when the time runs out.
    return QTest::qWaitFor([&window] { return QApplication::activeWindow() == &window; }, timeoutMs);
}

bool HoldsFocus(const QWidget& widget) {
    // Asks the widget's own window, not the application, so the result does not depend on that
    // window being active.
    return widget.window()->focusWidget() == &widget;
}

// A modal of another kind or a missing button goes unreported here; AnswerMessage notes both.
void AnswerNextMessageBox(const QString& buttonText, QString* seenText) {
    AnswerNextModal([buttonText, seenText](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box == nullptr) return;
        if (seenText != nullptr) *seenText = box->text();
        for (QAbstractButton* button : box->buttons()) {
            // The ampersand that marks a shortcut letter is dropped on both sides, so "&Yes"
            // matches "Yes".
            if (button->text().remove('&') == QString(buttonText).remove('&')) {
                button->click();
                return;
            }
        }
    });
}

namespace {

QString Describe(QWidget& modal) {
    QString text = QString::fromLatin1(modal.metaObject()->className()) + " '" + modal.objectName() +
                   "' titled '" + modal.windowTitle() + "'";
    if (auto* box = qobject_cast<QMessageBox*>(&modal)) text += " saying '" + box->text() + "'";
    return text;
}

// Answers the next modal of class T (and objectName `name`, unless empty).
template <typename T>
void AnswerModal(const QString& name, std::function<void(T&)> answer, QStringList& problems) {
    QStringList* noted = &problems;
    AnswerNextModal([name, answer, noted](QWidget* modal) {
        auto* wanted = qobject_cast<T*>(modal);
        // With an empty name the class alone decides.
        if (wanted == nullptr || (!name.isEmpty() && modal->objectName() != name)) {
            *noted << "expected " + QString::fromLatin1(T::staticMetaObject.className()) + " '" + name +
                          "', got " + Describe(*modal);
            // Rejected so that the code which opened it can return and the test reaches its check
            // of the problems.
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
            return;
        }
        answer(*wanted);
    });
}

}  // namespace

void AnswerDialog(const QString& name, std::function<void(QDialog&)> answer, QStringList& problems) {
    // Every dialog class derives from QDialog, so it is the name that picks out the wanted one
    // here.
    AnswerModal<QDialog>(name, std::move(answer), problems);
}

void AnswerFileDialog(const QString& path, QStringList& problems, QString* seenTitle) {
    AnswerModal<QFileDialog>(
        {},
        [path, seenTitle](QFileDialog& dialog) {
            if (seenTitle != nullptr) *seenTitle = dialog.windowTitle();
            ChooseFile(dialog, path);
        },
        problems);
}

void AnswerInputBox(const QString& text, QStringList& problems, QString* seenPrompt) {
    AnswerModal<QInputDialog>(
        {},
        [text, seenPrompt](QInputDialog& dialog) {
            if (seenPrompt != nullptr) *seenPrompt = dialog.labelText();
            if (auto* box = dialog.findChild<QLineEdit*>()) {
                box->selectAll();
                TypeKeys(*box, text);
            }
            dialog.accept();
        },
        problems);
}

void AnswerMessage(const QString& buttonText, QStringList& problems, QString* seenText) {
    QStringList* noted = &problems;
    AnswerModal<QMessageBox>(
        {},
        [buttonText, seenText, noted](QMessageBox& box) {
            if (seenText != nullptr) *seenText = box.text();
            for (QAbstractButton* button : box.buttons()) {
                if (button->text().remove('&') == QString(buttonText).remove('&')) {
                    button->click();
                    return;
                }
            }
            *noted << "no button '" + buttonText + "' in " + Describe(box);
            box.reject();
        },
        problems);
}

void AnswerPrintDialogWithPdf(const QString& pdfPath, QStringList& problems) {
    QStringList* noted = &problems;
    AnswerModal<QPrintDialog>(
        {},
        [pdfPath, noted](QPrintDialog& dialog) {
            // The dialog sets the printer up from its own widgets when it is accepted.
            auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
            auto* fileName = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
            if (printers == nullptr || fileName == nullptr) {
                *noted << "the print dialog has no printer list or file box";
                dialog.reject();
                return;
            }
            // Stays -1 when no entry mentions PDF; with several, the last one wins, as the loop
            // does not stop at a match.
            int pdf = -1;
            for (int i = 0; i < printers->count(); ++i)
                if (printers->itemText(i).contains(QStringLiteral("PDF"))) pdf = i;
            if (pdf < 0) {
                *noted << "the print dialog offers no printing to a PDF file";
                dialog.reject();
                return;
            }
            printers->setCurrentIndex(pdf);
            fileName->setText(pdfPath);
            dialog.accept();
        },
        problems);
}

// Steps with the arrow keys as a user would: from index 1 to 3 it presses Down twice. Returns
// false when the text is not in the list or when a key leaves the index where it was, as in a
// disabled box, which would otherwise loop forever.
bool ChooseByKeyboard(QComboBox& combo, const QString& text) {
    // findText compares the whole text and its case by default, so "2" does not find "12".
    const int target = combo.findText(text);
    if (target < 0) return false;
    combo.setFocus(Qt::TabFocusReason);
    while (combo.currentIndex() != target) {
        const int before = combo.currentIndex();
        QTest::keyClick(&combo, combo.currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
        if (combo.currentIndex() == before) return false;
    }
    return true;
}

void TypeKeys(QWidget& widget, const QString& text) {
    for (const QChar character : text) {
        // A line break is sent as the Return key, so a widget reacts to it as it does to that key.
        if (character == '\n') {
            QTest::keyClick(&widget, Qt::Key_Return);
        } else if (character.unicode() < 0x80) {
            QTest::keyClick(&widget, character.toLatin1());
        } else {
            // A character the keyboard makes with a dead key or a layout of its own.
            QTest::sendKeyEvent(QTest::Press, &widget, Qt::Key_unknown, QString(character), Qt::NoModifier);
            // Press and release are sent as a pair, as keyClick does for the plain characters.
            QTest::sendKeyEvent(QTest::Release, &widget, Qt::Key_unknown, QString(character), Qt::NoModifier);
        }
    }
}

// Replaces what the box holds: the old content is selected first, and the first key typed
// overwrites it.
void TypeInto(QWidget& box, const QString& text) {
    box.setFocus(Qt::TabFocusReason);
    if (auto* line = qobject_cast<QLineEdit*>(&box)) {
        line->selectAll();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(&box)) {
        plain->selectAll();
    }
    // An editable list box takes its typing in its own line box, where its key filter sits.
    QWidget* target = &box;
    if (auto* combo = qobject_cast<QComboBox*>(&box); combo != nullptr && combo->lineEdit() != nullptr) {
        combo->lineEdit()->selectAll();
        target = combo->lineEdit();
    }
    // Typing nothing would leave the selected text in place, so one Backspace removes it.
    if (text.isEmpty())
        QTest::keyClick(target, Qt::Key_Backspace);
    else
        TypeKeys(*target, text);
}

}  // namespace vesk::test
