#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QFileDialog;

namespace vesk::test {

// Runs `answer` on the next modal widget that becomes active (a dialog or a message box), so
// that a test can drive a command that opens one. Gives up after `timeoutMs`.
void AnswerNextModal(std::function<void(QWidget*)> answer, int timeoutMs = 30000);

// Types `path` as the file name of a file dialog and accepts it, as a person would. Qt's dialog
// reads folders in a thread of its own and may take the choice for a folder change while it
// does, so the choice is made again until the dialog closes.
void ChooseFile(QFileDialog& dialog, const QString& path);

// Whether the keyboard focus of the widget's window is on the widget. Unlike hasFocus() it does
// not depend on the window system having activated the window yet, which under load it may not.
bool HoldsFocus(const QWidget& widget);

// Runs `answer` on the next modal dialog and closes the dialog afterwards if the answer left it
// open (a failed check returns early), so a failure never hangs the test.
void AnswerAndClose(std::function<void(QWidget*)> answer);

// The child widget of the given class and objectName; a missing one ends the test at once.
template <typename W>
W* Find(QWidget* parent, const char* name) {
    W* widget = parent->findChild<W*>(QString::fromLatin1(name));
    if (widget == nullptr) qFatal("no widget %s", name);
    return widget;
}

// Presses the button with the given text in the active message box (e.g. "&Yes", "OK").
void AnswerNextMessageBox(const QString& buttonText, QString* seenText = nullptr);

}  // namespace vesk::test
