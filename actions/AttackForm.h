#pragma once

#include "engine/LogText.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vesk {

struct CommandContext;

// The terms of an attack, in the order in which the total adds them.
enum class AttackTerm {
    OB,
    AttackerParry,
    Penalty,
    RangeMod,
    AttackerOther,
    Stunned,
    Surprise,
    DB,
    DefenderParry,
    Position,
    Cover,
    DefenderOther,
};
inline constexpr int kAttackTermCount = 12;

// The fixed items of the Position and Cover lists; an item counts the number it begins with.
inline const std::array<std::string, 6> kPositionItems = {"0 (Front)",  "+15 (Flank)", "+35 (Back)",
                                                          "+30 (Down)", "+50 (Prone)", "-30 (Down Missile)"};
inline const std::array<std::string, 4> kCoverItems = {"0 (None)", "-15 (Partial)", "-50 (Half)",
                                                       "-80 (Full)"};

// The state and rules of the attack dialog. The dialog mirrors it and forwards every change;
// every change that the rules tie to a record (LastOB, LastDefender) is written at once.
class AttackForm {
public:
    explicit AttackForm(CommandContext& context);

    // The Attack command marks the form before showing it; the first activation then loads it.
    void MarkForOpening() { openMarker_ = "l"; }
    // Loads every term when the form is marked; later activations keep what has been entered.
    // Returns true when it loaded (the dialog then puts the focus in the roll box).
    bool Activate();
    const std::string& OpenMarker() const { return openMarker_; }
    bool Cancelled() const { return openMarker_ == "y"; }

    // The choosers list every combatant's name; a position is the row minus 1, -1 for none.
    const std::vector<std::string>& Names() const { return names_; }
    void ChooseAttacker(int position);
    void ChooseDefender(int position);
    int AttackerPosition() const { return attacker_ - 1; }
    int DefenderPosition() const { return defender_ - 1; }
    int AttackerRow() const { return attacker_; }
    int DefenderRow() const { return defender_; }

    // Ticking a term; returns true when the focus should move into the term's box.
    bool SetTicked(AttackTerm term, bool ticked);
    bool Ticked(AttackTerm term) const { return terms_[Index(term)].ticked; }
    // A term's box or list is enabled exactly while the term is ticked.
    bool Enabled(AttackTerm term) const { return Ticked(term); }
    // The text of a term's box; for Position and Cover the shown text of the list.
    void SetText(AttackTerm term, const std::string& text);
    const std::string& Text(AttackTerm term) const { return terms_[Index(term)].text; }
    void ChoosePosition(int index);
    int PositionIndex() const { return positionIndex_; }

    void SetRollText(const std::string& text);
    const std::string& RollText() const { return rollText_; }
    void Roll();
    void SetWsText(const std::string& text) { wsText_ = text; }
    const std::string& WsText() const { return wsText_; }

    // Leaving the attacker's parry box: warns when the parry is not below a positive OB.
    void LeaveAttackerParry();

    std::int16_t Total() const { return total_; }
    std::string TotalText() const;
    const std::string& ArmourText() const { return armourText_; }
    const std::string& AttackerStatus() const { return attackerStatus_; }
    const std::string& DefenderStatus() const { return defenderStatus_; }
    const std::string& AttacksText() const { return attacksText_; }

    // The damage dialog started from this one; its phrases wait here for the attack's log entry.
    void Damage();
    const LogLine& DamageNote() const { return damageNote_; }
    void SetDamageNote(const LogLine& note) { damageNote_ = note; }

    // Take stores the parries of both sides and the WS; returns true. Cancel returns false.
    bool Take();
    bool Cancel();

    // Recomputes the total from the ticked terms, in their order, rounding after every step.
    void ComputeAttackTotal();

private:
    struct TermState {
        bool ticked = false;
        std::string text;
    };
    static std::size_t Index(AttackTerm term) { return static_cast<std::size_t>(term); }
    void LoadAttacker();
    void LoadDefender();
    void LoadDefenderParry();

    CommandContext& context_;
    std::string openMarker_;
    bool ready_ = true;
    std::vector<std::string> names_;
    int attacker_ = 0;
    int defender_ = 0;
    std::array<TermState, kAttackTermCount> terms_{};
    int positionIndex_ = 0;
    std::string rollText_;
    std::string wsText_;
    std::int16_t total_ = 0;
    std::string armourText_;
    std::string attackerStatus_;
    std::string defenderStatus_;
    std::string attacksText_;
    LogLine damageNote_;
};

}  // namespace vesk
