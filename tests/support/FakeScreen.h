#pragma once

#include "actions/Dialogs.h"
#include "actions/EffectEntryForm.h"
#include "engine/Screen.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vesk::test {

// A Screen and the Dialogs that record every call in `calls` and answer questions from scripts.
// An answer asked for but not scripted throws, so a test never passes on a default it did not choose.
class FakeScreen : public Screen, public Dialogs {
public:
    // Scripts.
    std::deque<bool> askAnswers;
    std::deque<Answer> yesNoCancelAnswers;
    std::deque<std::optional<std::string>> inputAnswers;
    std::deque<std::optional<std::string>> autosaveAnswers;
    std::deque<std::optional<std::string>> openFileAnswers;
    std::deque<std::optional<std::string>> saveFileAnswers;
    // Each answer is one press in frmBonusPenalty: the texts typed before OK, or std::nullopt for
    // Cancel. An OK the form refuses leaves the dialog open for the next answer.
    std::deque<std::optional<EffectEntryTexts>> bonusPenaltyAnswers;

    // Every call in order; what the window would show is the battle's own state.
    std::vector<std::string> calls;
    int refreshes = 0;

    // The calls whose record starts with prefix ("Notice", "Ask", ...).
    std::vector<std::string> CallsOf(const std::string& prefix) const;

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

    // -- editor dialogs --
    bool BonusPenaltyDialog(EffectEntryForm& form) override;
    // -- battle flow dialogs --
    // Each plays the dialog as a person would (the form is activated first) and returns what
    // the closing button returns; the mass-heal one returns the ticks on OK.
    std::function<std::optional<MassHealChoice>()> massHealDialog;
    std::function<bool(SurpriseForm&)> surpriseDialog;
    std::function<bool(InterruptForm&)> interruptDialog;
    std::function<bool(MoveForm&)> moveDialog;
    std::function<void(EventsForm&)> eventsDialog;
    std::optional<MassHealChoice> MassHealDialog() override;
    bool SurpriseDialog(SurpriseForm& form) override;
    bool InterruptDialog(InterruptForm& form) override;
    bool MoveDialog(MoveForm& form) override;
    void EventsDialog(EventsForm& form) override;
    // -- attack and damage dialogs --
    // Each plays the dialog as a person would (the form is activated first) and returns what
    // the closing button returned (form.Take(), form.Cancel(), form.Ok()).
    std::function<bool(AttackForm&)> attackDialog;
    std::function<bool(DamageForm&)> damageDialog;
    AttackForm* openAttack = nullptr;  // while the attack dialog is shown
    bool AttackDialog(AttackForm& form) override;
    bool DamageDialog(DamageForm& form) override;
    // -- file dialogs --
    std::optional<std::string> ChooseOpenFile(const std::string& title,
                                              const std::string& initialFile) override;
    std::optional<std::string> ChooseSaveFile(const std::string& title,
                                              const std::string& initialFile) override;
    // -- log viewer and report --
    // Answers of ShowReportViewer: true for "Clear Log"; the document shown last is kept.
    std::deque<bool> reportViewerAnswers;
    std::string lastReportRtf;
    bool ShowReportViewer(const std::string& caption, const std::string& rtf, bool offerClearLog) override;
    // -- history --
    // Plays the history window: chooses on the form and returns what the closing key returned.
    std::function<bool(HistoryForm&)> historyDialog;
    bool HistoryDialog(HistoryForm& form) override;
};

}  // namespace vesk::test
