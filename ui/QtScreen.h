#pragma once

#include "engine/Screen.h"

#include <QDialog>
#include <QPointer>
#include <map>
#include <typeindex>

namespace vesk {

class MainWindow;

// The Screen of the real program: the main window, Qt message boxes and the dialogs.
class QtScreen final : public Screen {
public:
    explicit QtScreen(MainWindow& window);

    void UpdateBattleControls() override;
    void UpdateCombatantControls() override;
    void ShowCombatant() override;
    void ClearEditor() override;
    void RefreshCombatantLists() override;
    void SelectCombatant(int position) override;
    int SelectedCombatant() const override;
    void SetCaption(const std::string& caption) override;
    std::string Caption() const override;
    void SetLogMenuEnabled(bool enabled) override;

    void SetActionLabel(const std::string& text) override;
    std::string ActionLabel() const override;
    void SetStatusLabel(const std::string& text) override;
    std::string WsBox() const override;
    void SetWsBox(const std::string& text) override;
    void FocusTake() override;

    void Notice(const std::string& text, const std::string& title) override;
    void RuleBroken(const std::string& text, const std::string& title) override;
    void FileError(const std::string& text, const std::string& title) override;
    bool Ask(const std::string& text, const std::string& title) override;
    Answer AskYesNoCancel(const std::string& text, const std::string& title) override;
    std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                        const std::string& defaultText) override;
    void Beep() override;
    std::optional<std::string> ChooseAutosaveFile() override;

    // -- editor dialogs --
    std::optional<EffectEntryTexts> BonusPenaltyDialog(const std::string& caption,
                                                       const EffectEntryTexts& start) override;
    // -- battle flow dialogs --
    std::optional<MassHealChoice> MassHealDialog() override;
    bool SurpriseDialog(SurpriseForm& form) override;
    bool InterruptDialog(InterruptForm& form) override;
    bool MoveDialog(MoveForm& form) override;
    void EventsDialog(EventsForm& form) override;
    // -- attack and damage dialogs --
    bool AttackDialog(AttackForm& form) override;
    bool DamageDialog(DamageForm& form) override;
    // -- file dialogs --
    std::optional<std::string> ChooseOpenFile(const std::string& title,
                                              const std::string& initialFile) override;
    std::optional<std::string> ChooseSaveFile(const std::string& title,
                                              const std::string& initialFile) override;
    // -- log viewer and report --
    bool ShowReportViewer(const std::string& caption, const std::string& rtf, bool offerClearLog) override;

    MainWindow& Window() { return window_; }

    // The one instance of a dialog class: created on first use with the main window as parent,
    // afterwards only hidden and shown again (so it reappears where the game master left it).
    template <typename D>
    D& Dialog() {
        QPointer<QDialog>& slot = dialogs_[std::type_index(typeid(D))];
        if (slot.isNull()) slot = new D(DialogParent());
        return static_cast<D&>(*slot.data());
    }

    // Hides every dialog; the program's shutdown closes them before writing the settings.
    void CloseDialogs();

private:
    // Brings the battle bar up to date before a message box or the input box is shown.
    void BeforeModal();
    QWidget* DialogParent();

    MainWindow& window_;
    std::map<std::type_index, QPointer<QDialog>> dialogs_;
};

}  // namespace vesk
