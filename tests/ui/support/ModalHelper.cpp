#include "ui/support/ModalHelper.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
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
