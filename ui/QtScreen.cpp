#include "ui/QtScreen.h"

#include "engine/Clock.h"
#include "ui/BattleBar.h"
#include "ui/BattleFileDialog.h"
#include "ui/CombatantEditor.h"
#include "ui/DialogSupport.h"
#include "ui/MainWindow.h"

#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace vesk {

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

void ShowMessage(QWidget* parent, QMessageBox::Icon icon, const std::string& text, const std::string& title) {
    QMessageBox box(icon, Q(title), Q(text), QMessageBox::Ok, parent);
    // Messages quote names and typed texts, which are never markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace

QtScreen::QtScreen(MainWindow& window) : window_(window) {}

void QtScreen::UpdateBattleControls() {
    window_.UpdateBattleControls();
}
void QtScreen::UpdateCombatantControls() {
    window_.UpdateCombatantControls();
}
void QtScreen::ShowCombatant() {
    window_.editor().ShowCombatant();
}
void QtScreen::ClearEditor() {
    window_.editor().ClearEditor();
}
void QtScreen::RefreshCombatantLists() {
    window_.editor().RefreshCombatantLists();
}
void QtScreen::SelectCombatant(int position) {
    window_.editor().SelectCombatant(position);
}
int QtScreen::SelectedCombatant() const {
    return window_.editor().SelectedCombatant();
}
void QtScreen::SetCaption(const std::string& caption) {
    window_.setWindowTitle(Q(caption));
}
std::string QtScreen::Caption() const {
    return window_.windowTitle().toStdString();
}
void QtScreen::SetLogMenuEnabled(bool enabled) {
    window_.SetLogMenuEnabled(enabled);
}

void QtScreen::SetActionLabel(const std::string& text) {
    window_.battleBar().lblAction->setText(Q(text));
}
std::string QtScreen::ActionLabel() const {
    return window_.battleBar().lblAction->text().toStdString();
}
void QtScreen::SetStatusLabel(const std::string& text) {
    window_.battleBar().lblStatus->setText(Q(text));
}
std::string QtScreen::WsBox() const {
    return window_.battleBar().txtWS->text().toStdString();
}
void QtScreen::SetWsBox(const std::string& text) {
    window_.battleBar().txtWS->setText(Q(text));
}
void QtScreen::FocusTake() {
    window_.FocusTake();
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

bool QtScreen::Ask(const std::string& text, const std::string& title) {
    BeforeModal();
    QMessageBox box(QMessageBox::Question, Q(title), Q(text), QMessageBox::Yes | QMessageBox::No,
                    DialogParent());
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

Answer QtScreen::AskYesNoCancel(const std::string& text, const std::string& title) {
    BeforeModal();
    QMessageBox box(QMessageBox::Question, Q(title), Q(text),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, DialogParent());
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            return Answer::Cancel;
    }
}

std::optional<std::string> QtScreen::InputBox(const std::string& prompt, const std::string& title,
                                              const std::string& defaultText) {
    BeforeModal();
    QInputDialog dialog(DialogParent());
    dialog.setWindowTitle(Q(title));
    dialog.setLabelText(Q(prompt));
    dialog.setTextValue(Q(defaultText));
    dialog.setInputMode(QInputDialog::TextInput);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue().toStdString();
}

void QtScreen::Beep() {
    vesk::Beep();
}

std::optional<std::string> QtScreen::ChooseAutosaveFile() {
    return ChooseAutosaveLocation(DialogParent());
}

void QtScreen::BeforeModal() {
    // A message comes up in the middle of a command (the upkeep's "... is now unconscious."),
    // and the game master reads the battle bar beside it.
    RefreshBattleBar(window_.context());
}

QWidget* QtScreen::DialogParent() {
    return &window_;
}

}  // namespace vesk
