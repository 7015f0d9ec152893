/*
 * Turns two combatants' records, a dice roll and typed modifiers into an attack total. Activate
 * loads both sides, the two choosers reload one side each, and edits to a term or the roll go
 * through ComputeAttackTotal. LastDefender and LastOB reach the records while the dialog is open,
 * so Cancel does not take them back; parries and the WS are written only by Take. ready_ is
 * lowered during loading, which keeps SetTicked from asking for the focus.
 */
#include "actions/AttackForm.h"

#include "actions/Command.h"
#include "actions/Damage.h"
#include "engine/Battle.h"
#include "engine/Context.h"
#include "engine/Dice.h"
#include "engine/Numbers.h"
#include "engine/Screen.h"
#include "engine/Status.h"
#include "engine/Text.h"

namespace vesk {

namespace {
const std::string kFixedTwenty = "+20";
}

AttackForm::AttackForm(CommandContext& context) : context_(context) {
    terms_[Index(AttackTerm::Stunned)].text = kFixedTwenty;
    terms_[Index(AttackTerm::Surprise)].text = kFixedTwenty;
}

bool AttackForm::Activate() {
    // Clearing the marker below makes the load happen once for each MarkForOpening; a later
    // activation returns here and keeps the entered terms.
    if (openMarker_ != "l") return false;
    ready_ = false;
    openMarker_.clear();
    damageNote_ = {};
    wsText_ = Decimal(ReadInt16(context_.battle.State.WsText));

    Battle& battle = context_.battle;
    names_.clear();
    for (int row = 1; row <= battle.CombatantCount; ++row) names_.push_back(battle.combatant(row).Name);

    // With no defender set yet, the LoadDefenderParry call made while loading the attacker leaves
    // that term empty; ChooseDefender fills it afterwards.
    attacker_ = 0;
    defender_ = 0;
    const int acting = ActingCombatantRow(battle);
    ChooseAttacker(acting != 0 ? acting - 1 : 0);
    // LoadAttacker raised ready_ at its end, so it is lowered again until the last term is set.
    ready_ = false;

    // The defender is the attacker's last one, else the combatant the acting one was parrying,
    // else row 1. LastDefender has to be read before ChooseDefender, because LoadDefender
    // overwrites it. A LastDefender of 3 in a table of five becomes position 2.
    int defender = 1;
    const Combatant* attacker = IsCombatantRow(battle, attacker_) ? &battle.combatant(attacker_) : nullptr;
    if (attacker != nullptr && IsCombatantRow(battle, attacker->LastDefender))
        defender = attacker->LastDefender;
    else if (acting != 0 && IsCombatantRow(battle, battle.combatant(acting).ParryAt))
        defender = battle.combatant(acting).ParryAt;
    ChooseDefender(defender - 1);
    ready_ = false;

    rollText_ = Decimal(OpenEndedRoll(context_.dice, "high"));

    terms_[Index(AttackTerm::OB)].ticked = true;
    terms_[Index(AttackTerm::Penalty)].ticked = true;
    for (AttackTerm term : {AttackTerm::RangeMod, AttackTerm::AttackerOther, AttackTerm::DefenderOther})
        terms_[Index(term)] = TermState{};
    // Only the tick is reset, since the text must keep the fixed "+20" from the constructor.
    terms_[Index(AttackTerm::Surprise)].ticked = false;
    terms_[Index(AttackTerm::Position)].ticked = true;
    positionIndex_ = 0;
    terms_[Index(AttackTerm::Position)].text = kPositionItems[0];
    terms_[Index(AttackTerm::Cover)] = TermState{true, kCoverItems[0]};
    ComputeAttackTotal();
    ready_ = true;
    return true;
}

void AttackForm::ChooseAttacker(int position) {
    if (!IsCombatantRow(context_.battle, position + 1)) return;
    attacker_ = position + 1;
    LoadAttacker();
    ComputeAttackTotal();
}

void AttackForm::ChooseDefender(int position) {
    if (!IsCombatantRow(context_.battle, position + 1)) return;
    defender_ = position + 1;
    LoadDefender();
    ComputeAttackTotal();
}

void AttackForm::LoadAttacker() {
    ready_ = false;
    const Battle& battle = context_.battle;
    const Combatant& attacker = battle.combatant(attacker_);
    attackerStatus_ = CombatantStatus(battle, attacker_);
    attacksText_ = attacker.Attacks;

    TermState& parry = terms_[Index(AttackTerm::AttackerParry)];
    parry = attacker.Parry > 0 ? TermState{true, Decimal(attacker.Parry)} : TermState{};
    terms_[Index(AttackTerm::OB)].text = Decimal(attacker.LastOB);
    // The defender's parry depends on who attacks, so a new attacker means judging it again.
    LoadDefenderParry();

    // Three parts are summed before clamping: the stored penalty, the one from hits, and the
    // number opening the first word of BonusPenalty. Parts of -10, -20 and -5 give -35.
    double penalty = static_cast<double>(attacker.Penalty) + HitsPenalty(battle, attacker_);
    if (!attacker.BonusPenalty.empty()) penalty += LeadingNumber(NthWord(attacker.BonusPenalty, 1));
    terms_[Index(AttackTerm::Penalty)].text = SignedDecimal(ClampToInt16(penalty));
    ready_ = true;
}

// The defender parries this attack only when it was parrying this very attacker, and never
// while stunned without parry (choosing another attacker must not bring the parry back).
void AttackForm::LoadDefenderParry() {
    TermState& parry = terms_[Index(AttackTerm::DefenderParry)];
    // Emptying the term first means each early return below leaves it unticked and blank.
    parry = TermState{};
    if (!IsCombatantRow(context_.battle, defender_)) return;
    const Combatant& defender = context_.battle.combatant(defender_);
    if (defender.StunNoParries > 0) return;
    if (defender.Parry > 0 && defender.ParryAt == attacker_) parry = TermState{true, Decimal(defender.Parry)};
}

void AttackForm::LoadDefender() {
    ready_ = false;
    Battle& battle = context_.battle;
    // Stored at the moment of choosing, so the attacker's next attack starts from this defender
    // even if the dialog is cancelled.
    if (IsCombatantRow(context_.battle, attacker_))
        battle.combatant(attacker_).LastDefender = static_cast<std::int16_t>(defender_);
    const Combatant& defender = battle.combatant(defender_);
    defenderStatus_ = CombatantStatus(battle, defender_);
    terms_[Index(AttackTerm::Stunned)].ticked = IsStunned(defender);
    // The term is added to the total, so the DB is negated: 25 becomes -25. Widening before the
    // negation keeps the lowest 16-bit value from overflowing; the clamp then brings it back into
    // range.
    terms_[Index(AttackTerm::DB)].text = SignedDecimal(ClampToInt16(-static_cast<long long>(defender.DB)));
    LoadDefenderParry();
    terms_[Index(AttackTerm::DB)].ticked = true;
    if (defender.StunNoParries > 0) {
        // Stunned without parry: no defence at all, and the boxes stay shut until ticked again.
        terms_[Index(AttackTerm::DB)] = TermState{};
        terms_[Index(AttackTerm::DefenderParry)] = TermState{};
    }
    armourText_ = Decimal(defender.AT);
    ready_ = true;
}

bool AttackForm::SetTicked(AttackTerm term, bool ticked) {
    terms_[Index(term)].ticked = ticked;
    ComputeAttackTotal();
    return ticked && ready_;
}

void AttackForm::SetText(AttackTerm term, const std::string& text) {
    // The two fixed terms always count 20.
    if (term == AttackTerm::Stunned || term == AttackTerm::Surprise) return;
    terms_[Index(term)].text = text;
    ComputeAttackTotal();
    // LastOB follows the typed text whether or not the OB term is ticked.
    if (term == AttackTerm::OB && IsCombatantRow(context_.battle, attacker_))
        context_.battle.combatant(attacker_).LastOB = ReadInt16(text);
}

void AttackForm::ChoosePosition(int index) {
    if (index < 0 || index >= static_cast<int>(kPositionItems.size())) return;
    positionIndex_ = index;
    terms_[Index(AttackTerm::Position)].text = kPositionItems[static_cast<std::size_t>(index)];
    ComputeAttackTotal();
}

void AttackForm::SetRollText(const std::string& text) {
    rollText_ = text;
    ComputeAttackTotal();
}

void AttackForm::Roll() {
    SetRollText(Decimal(OpenEndedRoll(context_.dice, "high")));
}

void AttackForm::LeaveAttackerParry() {
    // The two numbers are compared only when both count in the total. An OB of 50 with a parry of
    // 50 warns, with 49 it does not, and an OB of 0 or less never does.
    if (!Ticked(AttackTerm::AttackerParry) || !Ticked(AttackTerm::OB)) return;
    const int ob = ReadInt16(Text(AttackTerm::OB));
    const int parry = ReadInt16(Text(AttackTerm::AttackerParry));
    if (ob > 0 && ob <= parry)
        context_.screen.Notice("Warning: the parry should be less than your OB.", kTitle);
}

void AttackForm::ComputeAttackTotal() {
    // The roll starts the sum. A roll of 60 with OB 45, attacker's parry 20 and "+15 (Flank)"
    // gives 60 + 45 - 20 + 15 = 100.
    std::int16_t total = ReadInt16(rollText_);
    for (int i = 0; i < kAttackTermCount; ++i) {
        const auto term = static_cast<AttackTerm>(i);
        if (!Ticked(term)) continue;
        double value =
            term == AttackTerm::Stunned || term == AttackTerm::Surprise ? 20.0 : LeadingNumber(Text(term));
        if (term == AttackTerm::AttackerParry || term == AttackTerm::DefenderParry) value = -value;
        // Clamping at each step makes the order of the terms matter near the limits: 32760 + 20
        // stops at 32767, and a following -30 gives 32737, not 32750.
        total = ClampToInt16(static_cast<double>(total) + value);
    }
    total_ = total;
}

std::string AttackForm::TotalText() const {
    return Decimal(total_);
}

void AttackForm::Damage() {
    DamageFromAttack(context_, *this);
}

bool AttackForm::Take() {
    Battle& battle = context_.battle;
    battle.State.WsText = Decimal(ReadInt16(wsText_));
    if (IsCombatantRow(context_.battle, attacker_)) {
        Combatant& attacker = battle.combatant(attacker_);
        // An unticked parry is stored as 0 and aimed at nobody. If row 2 attacks row 5 with a
        // parry of 30, row 2 gets Parry 30 and ParryAt 5; when row 5 later attacks row 2,
        // LoadDefenderParry finds that match and offers the 30.
        const std::int16_t parry =
            Ticked(AttackTerm::AttackerParry) ? ReadInt16(Text(AttackTerm::AttackerParry)) : 0;
        attacker.Parry = parry;
        attacker.ParryAt = static_cast<std::int16_t>(parry != 0 ? defender_ : 0);
    }
    // Written second, so if both sides are the same row, these values are the ones that stay.
    if (IsCombatantRow(context_.battle, defender_)) {
        Combatant& defender = battle.combatant(defender_);
        const std::int16_t parry =
            Ticked(AttackTerm::DefenderParry) ? ReadInt16(Text(AttackTerm::DefenderParry)) : 0;
        defender.Parry = parry;
        defender.ParryAt = static_cast<std::int16_t>(parry != 0 ? attacker_ : 0);
    }
    return true;
}

bool AttackForm::Cancel() {
    // Cancelled() tests for this mark, and the next MarkForOpening replaces it.
    openMarker_ = "y";
    return false;
}

}  // namespace vesk
