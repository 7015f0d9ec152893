#pragma once

#include "engine/Screen.h"

class QWidget;

namespace vesk {

class MainWindow;

// The Screen of the real program: the main window and Qt message boxes.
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

    MainWindow& Window() { return window_; }

private:
    // Brings the battle bar up to date before a message box or the input box is shown.
    void BeforeModal();
    QWidget* DialogParent();

    MainWindow& window_;
};

}  // namespace vesk
