#pragma once

#include <array>
#include <string>
#include <vector>

namespace vesk {

class Screen;

// The boxes of the damage dialog. Rows with two boxes hold the rounds first, then the amount.
enum class DamageBox {
    Hits,
    BonusHits,
    Bleeding,
    Stuns,
    StunNoParries,
    LostInits,
    MustParryRounds,
    MustParryAmount,
    TmpRounds,
    TmpAmount,
    Penalty,
    AttackerRounds,
    AttackerAmount,
};
inline constexpr int kDamageBoxCount = 13;

// What the game master typed into the damage dialog, each box as typed.
struct DamageEntry {
    std::array<std::string, kDamageBoxCount> texts{};

    std::string& operator[](DamageBox box) { return texts[static_cast<std::size_t>(box)]; }
    const std::string& operator[](DamageBox box) const { return texts[static_cast<std::size_t>(box)]; }
};

// The state of the damage dialog: the "Against:" chooser, the entry and the attacker row.
class DamageForm {
public:
    // names: every combatant in table order; target: the default list position, -1 for none.
    DamageForm(Screen& screen, std::vector<std::string> names, int target, bool attackerEnabled);

    // Every showing starts from empty boxes and an empty cancel mark.
    void Activate();

    const std::vector<std::string>& Names() const { return names_; }
    void ChooseTarget(int position);
    int TargetPosition() const { return target_; }
    int TargetRow() const { return target_ + 1; }
    bool AttackerEnabled() const { return attackerEnabled_; }

    void SetText(DamageBox box, const std::string& text);
    const std::string& Text(DamageBox box) const { return entry_[box]; }
    const DamageEntry& Entry() const { return entry_; }

    // OK closes the dialog only with a target chosen; otherwise it says why and stays open.
    // Returns true when the dialog may close.
    bool Ok();
    bool Cancel();
    bool Cancelled() const { return cancelMark_ == "y"; }

    static inline const std::string kNoTargetMessage =
        "You must choose the combatant who takes the damage under \"Against:\".";

private:
    Screen& screen_;
    std::vector<std::string> names_;
    int target_ = -1;
    bool attackerEnabled_ = false;
    DamageEntry entry_;
    std::string cancelMark_;
};

}  // namespace vesk
