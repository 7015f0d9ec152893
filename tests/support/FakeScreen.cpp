#include "support/FakeScreen.h"

#include <stdexcept>

namespace vesk::test {

namespace {
template <typename Queue>
auto Take(Queue& queue, const char* what) {
    if (queue.empty()) throw std::logic_error(std::string("FakeScreen: no scripted answer for ") + what);
    auto answer = queue.front();
    queue.pop_front();
    return answer;
}
}  // namespace

std::vector<std::string> FakeScreen::CallsOf(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& call : calls)
        if (call.rfind(prefix, 0) == 0) found.push_back(call);
    return found;
}

void FakeScreen::UpdateBattleControls() {
    ++battleControlUpdates;
    calls.push_back("UpdateBattleControls");
}
void FakeScreen::UpdateCombatantControls() {
    ++combatantControlUpdates;
    calls.push_back("UpdateCombatantControls");
}
void FakeScreen::ShowCombatant() {
    ++showCombatantCalls;
    calls.push_back("ShowCombatant");
}
void FakeScreen::ClearEditor() {
    calls.push_back("ClearEditor");
}
void FakeScreen::RefreshCombatantLists() {
    calls.push_back("RefreshCombatantLists");
}
void FakeScreen::SelectCombatant(int position) {
    selected = position;
    calls.push_back("SelectCombatant " + std::to_string(position));
}
void FakeScreen::SetCaption(const std::string& text) {
    caption = text;
    calls.push_back("Caption: " + text);
}
void FakeScreen::FocusTake() {
    calls.push_back("FocusTake");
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
std::optional<std::string> FakeScreen::InputBox(const std::string& prompt, const std::string& title,
                                                const std::string& defaultText) {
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
// -- battle flow dialogs --
// -- attack and damage dialogs --
// -- file dialogs --
// -- log viewer and report --

}  // namespace vesk::test
