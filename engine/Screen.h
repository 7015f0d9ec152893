#pragma once

#include <optional>
#include <string>

namespace vesk {

// The answer to a question with Yes, No and Cancel.
enum class Answer { Yes, No, Cancel };

// The only way the battle logic reaches the person at the screen; the dialogs of the commands
// are the Dialogs of actions/. The Qt window implements it; tests use a fake that records every
// call and answers from a script.
class Screen {
public:
    virtual ~Screen() = default;

    // Refreshes of the main window.
    virtual void UpdateBattleControls() = 0;
    virtual void UpdateCombatantControls() = 0;
    virtual void ShowCombatant() = 0;
    virtual void ClearEditor() = 0;
    // Rebuilds the combatant list and the parry-target list from the table.
    virtual void RefreshCombatantLists() = 0;
    // Selects list position `position` (row - 1) in the combatant list, which shows it in the editor.
    virtual void SelectCombatant(int position) = 0;
    // The selected list position, or -1 when none is selected.
    virtual int SelectedCombatant() const = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual std::string Caption() const = 0;
    virtual void SetLogMenuEnabled(bool enabled) = 0;

    // The battle bar.
    virtual void SetActionLabel(const std::string& text) = 0;
    virtual std::string ActionLabel() const = 0;
    virtual void SetStatusLabel(const std::string& text) = 0;
    virtual std::string WsBox() const = 0;
    virtual void SetWsBox(const std::string& text) = 0;
    virtual void FocusTake() = 0;

    // Message boxes, each with an OK button unless it asks a question.
    virtual void Notice(const std::string& text, const std::string& title) = 0;      // information icon
    virtual void RuleBroken(const std::string& text, const std::string& title) = 0;  // exclamation icon
    virtual void FileError(const std::string& text, const std::string& title) = 0;   // critical icon
    // Yes and No with a question icon; true only for Yes.
    virtual bool Ask(const std::string& text, const std::string& title) = 0;
    // Yes, No and Cancel with a question icon.
    virtual Answer AskYesNoCancel(const std::string& text, const std::string& title) = 0;
    // The input box; std::nullopt on Cancel.
    virtual std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                                const std::string& defaultText) = 0;
    virtual void Beep() = 0;

    // The autosave location dialog; std::nullopt on Cancel or an empty name.
    virtual std::optional<std::string> ChooseAutosaveFile() = 0;
};

inline const std::string kTitle = "VESK";

}  // namespace vesk
