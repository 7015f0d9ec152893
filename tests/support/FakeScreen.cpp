/*
 * Each call is written to `calls` as one line of text, and calls that need an answer then get it
 * from what the test prepared. Message boxes, file choosers and the report viewer pop the front of
 * a queue, while the larger dialogs run a function the test supplied. The record comes before the
 * lookup, so a call that throws for want of a script is still listed. AttackDialog and
 * DamageDialog share openAttack, through which a damage dialog opened inside an attack script
 * finds the form beneath it.
 */
#include "support/FakeScreen.h"

#include "actions/AttackForm.h"
#include "actions/BeginEnd.h"
#include "actions/DamageForm.h"
#include "actions/Events.h"
#include "actions/Interrupt.h"
#include "actions/Movement.h"

#include <stdexcept>

namespace vesk::test {

namespace {
// Answers are used up in order, one per call. The front is copied before pop_front destroys it. A
// scripted std::nullopt is an answer like any other and is returned; only an empty queue throws.
template <typename Queue>
auto Take(Queue& queue, const char* what) {
    if (queue.empty()) throw std::logic_error(std::string("FakeScreen: no scripted answer for ") + what);
    auto answer = queue.front();
    queue.pop_front();
    return answer;
}
}  // namespace

// rfind with position 0 matches at the start of the record only. "Ask" therefore also finds the
// "AskYesNoCancel: ..." records, while "Ask:" finds just those of Ask.
std::vector<std::string> FakeScreen::CallsOf(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& call : calls)
        if (call.rfind(prefix, 0) == 0) found.push_back(call);
    return found;
}

void FakeScreen::Refresh() {
    ++refreshes;
    calls.push_back("Refresh");
}
void FakeScreen::FocusTake() {
    calls.push_back("FocusTake");
}
void FakeScreen::FocusName() {
    calls.push_back("FocusName");
}
void FakeScreen::ShowCaption(const std::string& caption) {
    calls.push_back("Caption: " + caption);
}

void FakeScreen::Notice(const std::string& text, const std::string& title) {
    calls.push_back("Notice: " + text + " [" + title + "]");
}
void FakeScreen::RuleBroken(const std::string& text, const std::string& title) {
    calls.push_back("RuleBroken: " + text + " [" + title + "]");
}
void FakeScreen::FileError(const std::string& text, const std::string& title) {
    calls.push_back("FileError: " + text + " [" + title + "]");
}
bool FakeScreen::Ask(const std::string& text, const std::string& title) {
    calls.push_back("Ask: " + text + " [" + title + "]");
    return Take(askAnswers, "Ask");
}
Answer FakeScreen::AskYesNoCancel(const std::string& text, const std::string& title) {
    calls.push_back("AskYesNoCancel: " + text + " [" + title + "]");
    return Take(yesNoCancelAnswers, "AskYesNoCancel");
}
std::optional<std::string> FakeScreen::InputBox(const std::string& prompt, const std::string& title,
                                                const std::string& defaultText) {
    // defaultText is recorded but never returned by itself; a test that wants the default accepted
    // must script that text.
    calls.push_back("InputBox: " + prompt + " [" + title + "] default '" + defaultText + "'");
    return Take(inputAnswers, "InputBox");
}
void FakeScreen::Beep() {
    calls.push_back("Beep");
}
std::optional<std::string> FakeScreen::ChooseAutosaveFile() {
    calls.push_back("ChooseAutosaveFile");
    return Take(autosaveAnswers, "ChooseAutosaveFile");
}

// -- editor dialogs --
bool FakeScreen::BonusPenaltyDialog(EffectEntryForm& form) {
    // Read before anything is typed, so the record shows the texts the form opened with.
    const EffectEntryTexts& start = form.Texts();
    calls.push_back("BonusPenaltyDialog: " + form.Caption() + " '" + start.amount + "' '" + start.rounds +
                    "'");
    // One pass is one press. If the form refuses the first of two scripted answers, the second is
    // typed into the same form; if none is left after a refusal, Take throws, so the loop cannot
    // spin forever.
    for (;;) {
        const std::optional<EffectEntryTexts> typed = Take(bonusPenaltyAnswers, "BonusPenaltyDialog");
        if (!typed) return false;
        form.SetAmount(typed->amount);
        form.SetRounds(typed->rounds);
        if (form.Ok()) return true;
    }
}
// -- battle flow dialogs --
namespace {
// Unlike Take, this uses nothing up: the same function plays each time its dialog opens, until the
// test assigns another. An empty std::function tests false and throws here with the dialog's name.
template <typename Script>
const Script& Scripted(const Script& script, const char* what) {
    if (!script) throw std::logic_error(std::string("FakeScreen: no scripted answer for ") + what);
    return script;
}
}  // namespace
std::optional<MassHealChoice> FakeScreen::MassHealDialog() {
    calls.push_back("MassHealDialog");
    return Scripted(massHealDialog, "MassHealDialog")();
}
bool FakeScreen::SurpriseDialog(SurpriseForm& form) {
    calls.push_back("SurpriseDialog");
    // Looked up before Activate, so a missing script throws while the form is still untouched. The
    // other dialogs that activate a form keep this order too.
    const auto& play = Scripted(surpriseDialog, "SurpriseDialog");
    form.Activate();
    return play(form);
}
bool FakeScreen::InterruptDialog(InterruptForm& form) {
    calls.push_back("InterruptDialog");
    const auto& play = Scripted(interruptDialog, "InterruptDialog");
    form.Activate();
    return play(form);
}
bool FakeScreen::MoveDialog(MoveForm& form) {
    calls.push_back("MoveDialog: " + form.Caption());
    const auto& play = Scripted(moveDialog, "MoveDialog");
    form.Activate();
    return play(form);
}
void FakeScreen::EventsDialog(EventsForm& form) {
    calls.push_back("EventsDialog");
    const auto& play = Scripted(eventsDialog, "EventsDialog");
    form.Activate();
    play(form);
}
// -- attack and damage dialogs --
bool FakeScreen::AttackDialog(AttackForm& form) {
    calls.push_back("AttackDialog");
    if (!attackDialog) throw std::logic_error("FakeScreen: no scripted answer for AttackDialog");
    form.Activate();
    // Set only while the script runs, since the form belongs to the caller and the pointer must
    // not be used after this call returns.
    openAttack = &form;
    const bool taken = attackDialog(form);
    openAttack = nullptr;
    return taken;
}
// Opened on its own, with openAttack null, it plays just the damage form.
bool FakeScreen::DamageDialog(DamageForm& form) {
    calls.push_back("DamageDialog");
    if (!damageDialog) throw std::logic_error("FakeScreen: no scripted answer for DamageDialog");
    form.Activate();
    const bool ok = damageDialog(form);
    // Closing the damage dialog activates the attack dialog beneath it again.
    if (openAttack != nullptr) openAttack->Activate();
    return ok;
}
// -- file dialogs --
std::optional<std::string> FakeScreen::ChooseOpenFile(const std::string& title,
                                                      const std::string& initialFile) {
    calls.push_back("ChooseOpenFile: " + title + " '" + initialFile + "'");
    return Take(openFileAnswers, "ChooseOpenFile");
}
std::optional<std::string> FakeScreen::ChooseSaveFile(const std::string& title,
                                                      const std::string& initialFile) {
    calls.push_back("ChooseSaveFile: " + title + " '" + initialFile + "'");
    return Take(saveFileAnswers, "ChooseSaveFile");
}
// -- log viewer and report --
bool FakeScreen::ShowReportViewer(const std::string& viewerCaption, const std::string& rtf,
                                  bool offerClearLog) {
    calls.push_back("ShowReportViewer: " + viewerCaption + (offerClearLog ? " [Clear Log]" : ""));
    // The document is kept here whole instead of in `calls`, and before the answer is taken; each
    // report replaces the one before.
    lastReportRtf = rtf;
    return Take(reportViewerAnswers, "ShowReportViewer");
}
// -- history --
bool FakeScreen::HistoryDialog(HistoryForm& form) {
    calls.push_back("HistoryDialog");
    // The form is not activated here, unlike in the battle dialogs; the script gets it as the
    // caller passed it.
    return Scripted(historyDialog, "HistoryDialog")(form);
}

}  // namespace vesk::test
