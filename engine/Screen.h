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

    // The battle changed: show it. The window draws what it shows of the battle (the combatant
    // lists, the editor, the battle bar, the commands' states, the caption) from the battle's
    // state, and a widget only when what it shows differs. Every command asks once, at its end.
    virtual void Refresh() = 0;
    // The focus that a command leaves for the game master, given once the battle is shown: on
    // Take, and in the name box with its text selected.
    virtual void FocusTake() = 0;
    virtual void FocusName() = 0;
    // Shows the caption at once, while a battle file is read or written: the refresh comes only
    // after the file. The battle's Caption holds it as well, for whatever is shown meanwhile.
    virtual void ShowCaption(const std::string& caption) = 0;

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
