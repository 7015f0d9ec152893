/*
 * Keeps the two texts of one effect entry and lets OK succeed only once both hold something,
 * without checking that they are numbers.
 */
#include "actions/EffectEntryForm.h"

#include "engine/Screen.h"

#include <utility>

namespace vesk {

EffectEntryForm::EffectEntryForm(Screen& screen, std::string caption, EffectEntryTexts start)
    : screen_(screen), caption_(std::move(caption)), texts_(std::move(start)) {}

bool EffectEntryForm::Ok() {
    if (!texts_.amount.empty() && !texts_.rounds.empty()) return true;
    screen_.RuleBroken(kBothTextsMessage, kTitle);
    return false;
}

}  // namespace vesk
