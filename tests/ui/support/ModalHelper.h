#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace vesk::test {

// Runs `answer` on the next modal widget that becomes active (a dialog or a message box), so
// that a test can drive a command that opens one. Gives up after `timeoutMs`.
void AnswerNextModal(std::function<void(QWidget*)> answer, int timeoutMs = 5000);

// Presses the button with the given text in the active message box (e.g. "&Yes", "OK").
void AnswerNextMessageBox(const QString& buttonText, QString* seenText = nullptr);

}  // namespace vesk::test
