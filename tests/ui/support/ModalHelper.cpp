/*
 * Polls from the event loop for a modal widget, since the command that opens one blocks its caller
 * until the widget closes. AnswerNextModal only starts a timer and returns, so it has to be called
 * before that command. The other Answer functions wrap their work in a callback for it, while
 * ChooseFile works on a dialog that is already there.
 */
#include "ui/support/ModalHelper.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace vesk::test {

void AnswerNextModal(std::function<void(QWidget*)> answer, int timeoutMs) {
    auto timer = new QTimer(qApp);
    // Counts ticks of 10 ms: the default 30000 ms allows 3000 of them.
    auto remaining = std::make_shared<int>(timeoutMs / 10);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, remaining, answer]() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal->isVisible()) {
            // Stopped before the answer runs: an answer that spins the event loop would otherwise
            // let the timer tick again and answer twice.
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

void ChooseFile(QFileDialog& dialog, const QString& path) {
    const auto choose = [&dialog, path]() {
        if (auto* name = dialog.findChild<QLineEdit*>("fileNameEdit"))
            name->setText(path);
        else
            dialog.selectFile(path);
        // accept() is protected in QFileDialog; the slot is reached through the meta-object.
        QMetaObject::invokeMethod(&dialog, "accept", Qt::DirectConnection);
    };
    choose();
    if (!dialog.isVisible()) return;
    // The timer belongs to the dialog, so it goes with it.
    auto* retry = new QTimer(&dialog);
    retry->setInterval(25);
    // 200 tries, 25 ms apart, bound the retries to about five seconds.
    auto tries = std::make_shared<int>(200);
    QObject::connect(retry, &QTimer::timeout, &dialog, [retry, tries, choose, &dialog]() {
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
        // Becomes null if the answer deletes the modal, and the cast below then yields null too.
        QPointer<QWidget> guard(modal);
        answer(modal);
        if (auto* dialog = qobject_cast<QDialog*>(guard.data()); dialog != nullptr && dialog->isVisible())
            dialog->reject();
    });
}

bool HoldsFocus(const QWidget& widget) {
    return widget.window()->focusWidget() == &widget;
}

void AnswerNextMessageBox(const QString& buttonText, QString* seenText) {
    AnswerNextModal([buttonText, seenText](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box == nullptr) return;
        if (seenText != nullptr) *seenText = box->text();
        for (QAbstractButton* button : box->buttons()) {
            // Both sides lose their mnemonic mark, so "&Yes" and "Yes" match either way.
            if (button->text().remove('&') == QString(buttonText).remove('&')) {
                button->click();
                return;
            }
        }
    });
}

}  // namespace vesk::test
