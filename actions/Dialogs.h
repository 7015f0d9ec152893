#pragma once

#include <optional>
#include <string>

namespace vesk {

class AttackForm;
class DamageForm;
class EffectEntryForm;
class EventsForm;
class HistoryForm;
class InterruptForm;
class MoveForm;
class SurpriseForm;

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

// The dialogs of the commands, beside the forms that hold their state. Each is one call that
// returns what the person chose, false or std::nullopt when cancelled. The Qt window implements
// it; tests use a fake that plays each dialog from a script.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // -- editor dialogs --
    // frmBonusPenalty playing `form`; true on OK (form.Texts() then holds both texts), false on Cancel.
    virtual bool BonusPenaltyDialog(EffectEntryForm& form) = 0;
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
    // -- history --
    // The history window on the form; true when a point was chosen (form.Chosen()).
    virtual bool HistoryDialog(HistoryForm& form) = 0;
};

}  // namespace vesk
