#pragma once

#include "engine/Screen.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace vesk::test {

// A Screen that records every call in `calls` and answers questions from scripts. An answer
// asked for but not scripted throws, so a test never passes on a default it did not choose.
class FakeScreen : public Screen {
public:
    // Scripts.
    std::deque<bool> askAnswers;
    std::deque<std::optional<std::string>> inputAnswers;
    std::deque<std::optional<std::string>> autosaveAnswers;

    // What the window would show.
    std::vector<std::string> calls;
    std::string caption = "VESK";
    std::string actionLabel;
    std::string statusLabel;
    std::string wsBox = "0";
    bool logMenuEnabled = false;
    int selected = -1;
    int battleControlUpdates = 0;
    int combatantControlUpdates = 0;
    int showCombatantCalls = 0;

    // The calls whose record starts with prefix ("Notice", "Ask", ...).
    std::vector<std::string> CallsOf(const std::string& prefix) const;

    void UpdateBattleControls() override;
    void UpdateCombatantControls() override;
    void ShowCombatant() override;
    void ClearEditor() override;
    void RefreshCombatantLists() override;
    void SelectCombatant(int position) override;
    int SelectedCombatant() const override { return selected; }
    void SetCaption(const std::string& text) override;
    void SetLogMenuEnabled(bool enabled) override { logMenuEnabled = enabled; }

    void SetActionLabel(const std::string& text) override { actionLabel = text; }
    std::string ActionLabel() const override { return actionLabel; }
    void SetStatusLabel(const std::string& text) override { statusLabel = text; }
    std::string WsBox() const override { return wsBox; }
    void SetWsBox(const std::string& text) override { wsBox = text; }
    void FocusTake() override;

    void Notice(const std::string& text, const std::string& title) override;
    void RuleBroken(const std::string& text, const std::string& title) override;
    void FileError(const std::string& text, const std::string& title) override;
    bool Ask(const std::string& text, const std::string& title) override;
    std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                        const std::string& defaultText) override;
    void Beep() override;
    std::optional<std::string> ChooseAutosaveFile() override;

    // -- editor dialogs --
    // -- battle flow dialogs --
    // -- attack and damage dialogs --
    // -- file dialogs --
    // -- log viewer and report --
};

}  // namespace vesk::test
