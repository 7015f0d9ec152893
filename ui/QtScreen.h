#pragma once

#include "engine/Screen.h"

#include <functional>
#include <optional>

class QWidget;

namespace vesk {

// The Screen of the real program: the main window and Qt message boxes. As QtDialogs, it is given
// the window to parent its messages to and how to show the battle; and how to put the focus.
class QtScreen final : public Screen {
public:
    enum class Focus { Take, Name };

    QtScreen(QWidget& window, std::function<void()> showBattle, std::function<void(Focus)> giveFocus);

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

private:
    // A message comes up in the middle of a command (the upkeep's "... is now unconscious."), and
    // the game master reads the window beside it: it shows the battle as it is at that moment.
    void BeforeModal();
    QWidget* DialogParent();

    QWidget& window_;
    std::function<void()> showBattle_;
    std::function<void(Focus)> giveFocus_;
    std::optional<Focus> pendingFocus_;
};

}  // namespace vesk
