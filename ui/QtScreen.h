#pragma once

#include "engine/Screen.h"

class QWidget;

namespace vesk {

class MainWindow;

// The Screen of the real program: the main window and Qt message boxes.
class QtScreen final : public Screen {
public:
    explicit QtScreen(MainWindow& window);

    void Refresh() override;
    void FocusTake() override;
    void FocusName() override;
    void ShowCaption(const std::string& caption) override;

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
    enum class Focus { None, Take, Name };

    // A message comes up in the middle of a command (the upkeep's "... is now unconscious."), and
    // the game master reads the window beside it: it shows the battle as it is at that moment.
    void BeforeModal();
    QWidget* DialogParent();

    MainWindow& window_;
    Focus pendingFocus_ = Focus::None;
};

}  // namespace vesk
