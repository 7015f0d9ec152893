#include "ui/support/ModalHelper.h"

#include <QAbstractButton>
#include <QApplication>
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
    auto remaining = std::make_shared<int>(timeoutMs / 10);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, remaining, answer]() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal->isVisible()) {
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
    QPointer<QFileDialog> guarded(&dialog);
    auto tries = std::make_shared<int>(200);
    auto attempt = std::make_shared<std::function<void()>>();
    *attempt = [guarded, path, tries, attempt]() {
        if (guarded.isNull() || !guarded->isVisible()) return;
        if (auto* name = guarded->findChild<QLineEdit*>("fileNameEdit"))
            name->setText(path);
        else
            guarded->selectFile(path);
        // accept() is protected in QFileDialog; the slot is reached through the meta-object.
        QMetaObject::invokeMethod(guarded.data(), "accept", Qt::DirectConnection);
        if (!guarded.isNull() && guarded->isVisible() && --*tries > 0)
            QTimer::singleShot(25, guarded.data(), *attempt);
    };
    (*attempt)();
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
            if (button->text().remove('&') == QString(buttonText).remove('&')) {
                button->click();
                return;
            }
        }
    });
}

}  // namespace vesk::test
