#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QComboBox;
class QDialog;
class QFileDialog;

namespace vesk::test {

// -- answering the modal widgets a command opens --

// Whether `modal` is on the screen and the active window, so that a person would answer it now.
// A busy machine shows a modal before it activates it; one closed before then takes the
// activation once hidden, and the keys after it miss the window's shortcuts. One on the screen
// but not active is given the activation, as a window manager would: offscreen, a dialog that a
// message box closed over is left with none.
bool ReadyToAnswer(QWidget* modal);

// Runs `answer` on the next modal widget that becomes active (a dialog or a message box), so
// that a test can drive a command that opens one. Gives up after `timeoutMs`.
void AnswerNextModal(std::function<void(QWidget*)> answer, int timeoutMs = 30000);

// Runs `answer` on the next modal dialog and closes the dialog afterwards if the answer left it
// open (a failed check returns early), so a failure never hangs the test.
void AnswerAndClose(std::function<void(QWidget*)> answer);

// Answers the next modal dialog, which must carry objectName `name` (an empty name takes any).
// Any other modal is noted in `problems` and rejected, so that a wrong turn of a test fails
// with a message instead of hanging on a dialog nobody answers.
void AnswerDialog(const QString& name, std::function<void(QDialog&)> answer, QStringList& problems);

// Chooses `path` in the next file dialog and accepts it; `seenTitle` gets the dialog's title.
void AnswerFileDialog(const QString& path, QStringList& problems, QString* seenTitle = nullptr);

// Types `text` into the next input box and presses OK; `seenPrompt` gets its prompt.
void AnswerInputBox(const QString& text, QStringList& problems, QString* seenPrompt = nullptr);

// Presses `buttonText` ("&Yes", "OK", ...) in the next message box; `seenText` gets its text.
// A modal of another kind, or a box without that button, is noted in `problems`.
void AnswerMessage(const QString& buttonText, QStringList& problems, QString* seenText = nullptr);
// The same where the test checks what the box said: another modal is left to the test's timeout.
void AnswerNextMessageBox(const QString& buttonText, QString* seenText = nullptr);

// Picks the print-to-file entry of the next print dialog, names `pdfPath` and prints.
void AnswerPrintDialogWithPdf(const QString& pdfPath, QStringList& problems);

// Types `path` as the file name of a file dialog and accepts it, as a person would. Qt's dialog
// reads folders in a thread of its own and may take the choice for a folder change while it
// does, so the choice is made again until the dialog closes.
void ChooseFile(QFileDialog& dialog, const QString& path);

// -- working the widgets as a person does --

// Moves a list box with the arrow keys to the item `text`, as a person at the keyboard would,
// so that the box emits the same signals as for a choice by hand. False when there is no such item.
bool ChooseByKeyboard(QComboBox& combo, const QString& text);

// Types `text` key by key into `widget`; a line break is the Return key.
void TypeKeys(QWidget& widget, const QString& text);

// Clears a line box and types `text` into it, with the focus in the box as when tabbing there.
void TypeInto(QWidget& box, const QString& text);

// Gives `window` the activation, as a window manager does when a dialog closes, and waits until
// it is the application's active window, whose shortcuts the keys reach. QTest's
// qWaitForWindowActive is content sooner: with any dialog of the window active, even a hidden one.
[[nodiscard]] bool Activate(QWidget& window, int timeoutMs = 10000);

// Whether the keyboard focus of the widget's window is on the widget. Unlike hasFocus() it does
// not depend on the window system having activated the window yet, which under load it may not.
bool HoldsFocus(const QWidget& widget);

// The child widget of the given class and objectName; a missing one ends the test at once.
template <typename W>
W* Find(QWidget* parent, const char* name) {
    W* widget = parent->findChild<W*>(QString::fromLatin1(name));
    if (widget == nullptr) qFatal("no widget %s", name);
    return widget;
}

}  // namespace vesk::test
