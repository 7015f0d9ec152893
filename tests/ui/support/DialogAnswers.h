#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QComboBox;
class QDialog;

namespace vesk::test {

// Answers the next modal dialog, which must carry objectName `name` (an empty name takes any).
// Any other modal is noted in `problems` and rejected, so that a wrong turn of a test fails
// with a message instead of hanging on a dialog nobody answers.
void AnswerDialog(const QString& name, std::function<void(QDialog&)> answer, QStringList& problems);

// Chooses `path` in the next file dialog and accepts it; `seenTitle` gets the dialog's title.
void AnswerFileDialog(const QString& path, QStringList& problems, QString* seenTitle = nullptr);

// Types `text` into the next input box and presses OK; `seenPrompt` gets its prompt.
void AnswerInputBox(const QString& text, QStringList& problems, QString* seenPrompt = nullptr);

// Presses `buttonText` ("&Yes", "OK", ...) in the next message box; `seenText` gets its text.
void AnswerMessage(const QString& buttonText, QStringList& problems, QString* seenText = nullptr);

// Picks the print-to-file entry of the next print dialog, names `pdfPath` and prints.
void AnswerPrintDialogWithPdf(const QString& pdfPath, QStringList& problems);

// Moves a list box with the arrow keys to the item `text`, as a person at the keyboard would,
// so that the box emits the same signals as for a choice by hand. False when there is no such item.
bool ChooseByKeyboard(QComboBox& combo, const QString& text);

// Types `text` key by key into `widget`; a line break is the Return key.
void TypeKeys(QWidget& widget, const QString& text);

// Clears a line box and types `text` into it, with the focus in the box as when tabbing there.
void TypeInto(QWidget& box, const QString& text);

template <typename T>
T* Child(QWidget& parent, const char* name) {
    return parent.findChild<T*>(QString::fromLatin1(name));
}

}  // namespace vesk::test
