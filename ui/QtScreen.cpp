/*
 * Shows messages, questions and input boxes over the main window, and tells that window when to
 * redraw and where to put the focus. Anything modal first runs BeforeModal, so the battle behind
 * it is current. Focus requests are only noted when they are made; the next Refresh carries them
 * out after redrawing.
 */
#include "ui/QtScreen.h"

#include "ui/BattleFileDialog.h"
#include "ui/DialogSupport.h"
#include "ui/Mirror.h"

#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>
#include <utility>

namespace vesk {

namespace {

// A message quotes names and typed texts; of a very long one it shows the start, as a tooltip does.
void ShowMessage(QWidget* parent, QMessageBox::Icon icon, const std::string& text, const std::string& title) {
    QMessageBox box(icon, Q(title), ToolTipToShow(text), QMessageBox::Ok, parent);
    // Messages quote names and typed texts, which are never markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace

QtScreen::QtScreen(QWidget& window, std::function<void()> showBattle, std::function<void(Focus)> giveFocus)
    : window_(window), showBattle_(std::move(showBattle)), giveFocus_(std::move(giveFocus)) {}

// The request is taken out before giveFocus_ runs, so it is served once and a nested Refresh does
// not repeat it.
void QtScreen::Refresh() {
    showBattle_();
    // The focus comes last: filling the name box would take the selection of its text away.
    if (const std::optional<Focus> focus = std::exchange(pendingFocus_, std::nullopt)) giveFocus_(*focus);
}

void QtScreen::FocusTake() {
    // There is room for one request: FocusTake followed by FocusName before a Refresh leaves only
    // the name.
    pendingFocus_ = Focus::Take;
}

void QtScreen::FocusName() {
    pendingFocus_ = Focus::Name;
}

void QtScreen::ShowCaption(const std::string& caption) {
    window_.setWindowTitle(Q(caption));
}

void QtScreen::Notice(const std::string& text, const std::string& title) {
    BeforeModal();
    ShowMessage(DialogParent(), QMessageBox::Information, text, title);
}
void QtScreen::RuleBroken(const std::string& text, const std::string& title) {
    BeforeModal();
    ShowMessage(DialogParent(), QMessageBox::Warning, text, title);
}
void QtScreen::FileError(const std::string& text, const std::string& title) {
    BeforeModal();
    ShowMessage(DialogParent(), QMessageBox::Critical, text, title);
}

// True only for Yes, which Enter chooses by default; Escape or closing the box counts as No.
bool QtScreen::Ask(const std::string& text, const std::string& title) {
    BeforeModal();
    QMessageBox box(QMessageBox::Question, Q(title), ToolTipToShow(text), QMessageBox::Yes | QMessageBox::No,
                    DialogParent());
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

Answer QtScreen::AskYesNoCancel(const std::string& text, const std::string& title) {
    BeforeModal();
    QMessageBox box(QMessageBox::Question, Q(title), ToolTipToShow(text),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, DialogParent());
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    // Here Escape must mean Cancel and not No, because the caller tells the two apart.
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        // Whatever is neither Yes nor No ends as Cancel.
        default:
            return Answer::Cancel;
    }
}

std::optional<std::string> QtScreen::InputBox(const std::string& prompt, const std::string& title,
                                              const std::string& defaultText) {
    BeforeModal();
    QInputDialog dialog(DialogParent());
    dialog.setWindowTitle(Q(title));
    dialog.setLabelText(ToolTipToShow(prompt));
    dialog.setTextValue(Q(defaultText));
    dialog.setInputMode(QInputDialog::TextInput);
    // A cancelled box gives nullopt, while an empty text that was accepted comes back as an empty
    // string; callers can tell them apart.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue().toStdString();
}

void QtScreen::Beep() {
    // Without the vesk:: this would call the method itself and never end.
    vesk::Beep();
}

std::optional<std::string> QtScreen::ChooseAutosaveFile() {
    BeforeModal();
    return ChooseAutosaveLocation(DialogParent());
}

void QtScreen::BeforeModal() {
    // Calls showBattle_ and not Refresh, so a noted focus request is not spent while a dialog is
    // about to open; it waits for the next Refresh.
    showBattle_();
}

QWidget* QtScreen::DialogParent() {
    return &window_;
}

}  // namespace vesk
