#pragma once

#include <optional>
#include <string>

namespace vesk {

// The two texts of the effect-entry dialog: the amount (with its sign) and the number of rounds.
struct EffectEntryTexts {
    std::string amount;
    std::string rounds;
};

// The kinds of harm the mass-heal dialog restores, in the order in which they are applied.
struct MassHealChoice {
    bool hits = true;
    bool bleed = true;
    bool stunNoParries = true;
    bool stuns = true;
    bool lostInits = true;
    bool mustParry = true;
    bool bonusPenalty = true;
    bool penalty = true;
    bool capLoss = true;
    bool saves = true;
};

// The answer to a question with Yes, No and Cancel.
enum class Answer { Yes, No, Cancel };

class SurpriseForm;
class InterruptForm;
class MoveForm;
class EventsForm;
class AttackForm;
class DamageForm;

// The only way the battle logic reaches the person at the screen. The Qt window implements it;
// tests use a fake that records every call and answers from a script.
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

    // Dialogs. Each returns what the person chose, false or std::nullopt when cancelled.
    // -- editor dialogs --
    // frmBonusPenalty with the given caption, starting from `start`; the texts left by OK.
    virtual std::optional<EffectEntryTexts> BonusPenaltyDialog(const std::string& caption,
                                                               const EffectEntryTexts& start) = 0;
    // -- battle flow dialogs --
    // Mass heal: the kinds of harm ticked on OK.
    virtual std::optional<MassHealChoice> MassHealDialog() = 0;
    // The forms below hold the dialog's state and edit the records as the person works;
    // each call returns false when the dialog was cancelled.
    virtual bool SurpriseDialog(SurpriseForm& form) = 0;
    virtual bool InterruptDialog(InterruptForm& form) = 0;
    virtual bool MoveDialog(MoveForm& form) = 0;
    // The events dialog has no Cancel: Close keeps every change.
    virtual void EventsDialog(EventsForm& form) = 0;
    // -- attack and damage dialogs --
    // frmAttack playing `form` (already marked for opening); true on Take, false on Cancel.
    virtual bool AttackDialog(AttackForm& form) = 0;
    // frmDamage playing `form`; true on OK, false on Cancel.
    virtual bool DamageDialog(DamageForm& form) = 0;
    // -- file dialogs --
    // The open dialog of Open and Append: the file must exist. std::nullopt on Cancel or an empty name.
    virtual std::optional<std::string> ChooseOpenFile(const std::string& title,
                                                      const std::string& initialFile) = 0;
    // The save dialog of Save As: the folder must exist; an existing file is replaced without asking.
    virtual std::optional<std::string> ChooseSaveFile(const std::string& title,
                                                      const std::string& initialFile) = 0;
    // -- log viewer and report --
    // Shows an RTF document in the report viewer with the caption; "Clear Log" is offered only
    // when offerClearLog is set. True when the viewer was closed by "Clear Log".
    virtual bool ShowReportViewer(const std::string& caption, const std::string& rtf, bool offerClearLog) = 0;
};

inline const std::string kTitle = "VESK";

}  // namespace vesk
