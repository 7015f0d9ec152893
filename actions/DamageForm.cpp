/*
 * Keeps what the damage dialog shows and collects: the target, the typed texts and the cancel
 * mark. Activate clears the texts and the mark but keeps the target, and the caller reads the
 * entry after the dialog has closed.
 */
#include "actions/DamageForm.h"

#include "engine/Screen.h"

#include <utility>

namespace vesk {

DamageForm::DamageForm(Screen& screen, std::vector<std::string> names, int target, bool attackerEnabled)
    : screen_(screen), names_(std::move(names)), attackerEnabled_(attackerEnabled) {
    ChooseTarget(target);
}

void DamageForm::Activate() {
    cancelMark_.clear();
    entry_ = DamageEntry{};
}

void DamageForm::ChooseTarget(int position) {
    // A position outside the list becomes -1, so TargetRow gives 0 and Ok refuses.
    target_ = position >= 0 && position < static_cast<int>(names_.size()) ? position : -1;
}

void DamageForm::SetText(DamageBox box, const std::string& text) {
    // A disabled attacker row takes nothing, so no bonus can reach a combatant who is not acting.
    if (!attackerEnabled_ && (box == DamageBox::AttackerRounds || box == DamageBox::AttackerAmount)) return;
    entry_[box] = text;
}

bool DamageForm::Ok() {
    if (target_ < 0) {
        screen_.RuleBroken(kNoTargetMessage, kTitle);
        return false;
    }
    return true;
}

bool DamageForm::Cancel() {
    cancelMark_ = "y";
    return false;
}

}  // namespace vesk
