#pragma once

#include <string>

namespace vesk {

class Screen;

// The two texts of the effect-entry dialog: the amount (with its sign) and the number of rounds.
struct EffectEntryTexts {
    std::string amount;
    std::string rounds;
};

// The state of frmBonusPenalty, one entry of an effect list: the caption names the list, and
// every showing starts from the texts the command proposes.
class EffectEntryForm {
public:
    EffectEntryForm(Screen& screen, std::string caption, EffectEntryTexts start);

    const std::string& Caption() const { return caption_; }
    const EffectEntryTexts& Texts() const { return texts_; }
    void SetAmount(std::string text) { texts_.amount = std::move(text); }
    void SetRounds(std::string text) { texts_.rounds = std::move(text); }

    // OK closes the dialog only with both texts typed; otherwise it says why and stays open.
    // Returns true when the dialog may close.
    bool Ok();

    static inline const std::string kBothTextsMessage =
        "You must enter both a bonus/penalty and a number of rounds.";

private:
    Screen& screen_;
    std::string caption_;
    EffectEntryTexts texts_;
};

}  // namespace vesk
