/*
 * Turns the texts typed into the damage dialog into changes of the combatants' records and phrases
 * for the log. Both commands play a DamageForm, stop when it is cancelled or has no target, and
 * then apply the attacker's bonus before the harm to the target. The phrases are joined the other
 * way round, the target's first. The main window's command logs them at once, while the attack's
 * command leaves them in the attack form.
 */
#include "actions/Damage.h"

#include "actions/AttackForm.h"
#include "actions/Command.h"
#include "actions/Dialogs.h"
#include "engine/Battle.h"
#include "engine/Context.h"
#include "engine/EffectList.h"
#include "engine/Log.h"
#include "engine/Numbers.h"
#include "engine/Schedule.h"
#include "engine/Screen.h"

namespace vesk {

namespace {

// The number does the arithmetic and the tests for zero; the text goes into the phrases, so the
// log repeats what was typed.
struct Value {
    std::string text;  // as typed
    int number = 0;
};

Value Read(const DamageEntry& entry, DamageBox box) {
    return Value{entry[box], ReadInt16(entry[box])};
}

// Only exactly 1 takes the singular, so 0 and -1 get the plural ending.
const char* Plural(int number, const char* many, const char* one = "") {
    return number != 1 ? many : one;
}

// The sum is formed in long long and clamped afterwards, so it cannot wrap around: 32000 plus 1000
// is 33000 before it is brought into the 16-bit range.
std::int16_t Add(std::int16_t field, int amount) {
    return ClampToInt16(static_cast<long long>(field) + amount);
}

// Step 2: the attacker's temporary bonus; returns its phrase.
LogLine ApplyAttackerBonus(Context& context, int attacker, const DamageEntry& entry) {
    const Value rounds = Read(entry, DamageBox::AttackerRounds);
    const Value amount = Read(entry, DamageBox::AttackerAmount);
    // Both numbers are needed. The empty phrase tells the callers that no bonus was given and
    // there is nothing to join.
    if (!IsCombatantRow(context.battle, attacker) || rounds.number == 0 || amount.number == 0) return "";
    GiveAttackerBonus(context.battle, attacker, rounds.number, amount.number);
    return "attacker at " + amount.text + " for " + rounds.text + " action" + Plural(rounds.number, "s");
}

// Steps 3 to 11 on the target.
LogLine ApplyToTarget(Context& context, int target, const DamageEntry& entry) {
    Battle& battle = context.battle;
    Combatant& c = battle.combatant(target);
    LogLine list;
    const auto add = [&list](const LogLine& phrase) { list = JoinPhrases(list, phrase); };

    // The two boxes are added as int, so 30000 and 10000 make 40000 here and only the new CurHp is
    // clamped. A negative total raises CurHp.
    const int hits = ReadInt16(entry[DamageBox::Hits]) + ReadInt16(entry[DamageBox::BonusHits]);
    c.CurHp = Add(c.CurHp, -hits);
    if (hits != 0) add(Decimal(hits) + " Hp");

    // Tests the resulting CurHp, not the hits: bleeding alone, entered for a combatant already at
    // 0, also shows the notice and logs "out!".
    if (c.CurHp <= 0) {
        context.screen.Notice(c.Name + " is out!", kTitle);
        add(LogLine::Bold("out!"));
    }

    const Value bleeding = Read(entry, DamageBox::Bleeding);
    c.Bleed = Add(c.Bleed, bleeding.number);
    if (bleeding.number != 0) add(bleeding.text + " bleeding");

    const Value stuns = Read(entry, DamageBox::Stuns);
    c.Stuns = Add(c.Stuns, stuns.number);
    if (stuns.number != 0) add(stuns.text + " stun" + Plural(stuns.number, "s"));

    const Value noParries = Read(entry, DamageBox::StunNoParries);
    c.StunNoParries = Add(c.StunNoParries, noParries.number);
    if (noParries.number != 0) add(noParries.text + " stun/no-parr" + Plural(noParries.number, "ies", "y"));

    const Value lostInits = Read(entry, DamageBox::LostInits);
    c.LostInits = Add(c.LostInits, lostInits.number);
    if (lostInits.number != 0) add(lostInits.text + " lost init" + Plural(lostInits.number, "s"));

    const Value mpRounds = Read(entry, DamageBox::MustParryRounds);
    const Value mpAmount = Read(entry, DamageBox::MustParryAmount);
    // The rounds alone decide. An amount of 0 is still passed on, and the phrase then ends after
    // "must parry"; 2 rounds with "-20" read "2 rounds of must parry at -20".
    if (mpRounds.number != 0) {
        AddMustParry(battle, target, mpRounds.number, mpAmount.number);
        add(mpRounds.text + " round" + Plural(mpRounds.number, "s") + " of must parry" +
            (mpAmount.number != 0 ? " at " + mpAmount.text : ""));
    }

    const Value bpRounds = Read(entry, DamageBox::TmpRounds);
    const Value bpAmount = Read(entry, DamageBox::TmpAmount);
    if (bpRounds.number != 0 && bpAmount.number != 0) {
        AddBonusPenalty(battle, target, bpRounds.number, bpAmount.number);
        add(bpRounds.text + " round" + Plural(bpRounds.number, "s") + " at" + bpAmount.text);
    }

    const Value penalty = Read(entry, DamageBox::Penalty);
    // The log gives the change, not the new total: a Penalty of -10 with "-20" typed becomes -30,
    // logged as "at -20".
    c.Penalty = Add(c.Penalty, penalty.number);
    if (penalty.number != 0) add("at " + penalty.text);
    return list;
}

// Rows count from 1 and list positions from 0, so the name at position 0 is row 1.
// DamageForm::TargetRow relies on this order.
std::vector<std::string> Names(const Battle& battle) {
    std::vector<std::string> names;
    for (int row = 1; row <= battle.CombatantCount; ++row) names.push_back(battle.combatant(row).Name);
    return names;
}

}  // namespace

LogLine ApplyDamage(Context& context, int target, int attacker, const DamageEntry& entry) {
    // Checked before anything is written, so a bad target row also keeps the attacker from getting
    // the bonus.
    if (!IsCombatantRow(context.battle, target)) return {};
    const LogLine attackerPhrase = ApplyAttackerBonus(context, attacker, entry);
    const LogLine list = ApplyToTarget(context, target, entry);
    return attackerPhrase.empty() ? list : JoinPhrases(list, attackerPhrase);
}

void DamageFromMainWindow(CommandContext& context) {
    CommandStep step(context, "Damage");
    Battle& battle = context.battle;
    if (battle.CombatantCount < 1) return;
    // Between battles nobody acts, whatever row the last battle left in Acting_Combatant.
    const int acting = ActingCombatantRow(battle);
    const bool attackerEnabled = acting != 0;
    // Row 0, no selection, becomes position -1, which the form takes as no target.
    DamageForm form(context.screen, Names(battle), SelectedRow(battle) - 1, attackerEnabled);
    if (!context.dialogs.DamageDialog(form) || form.Cancelled() || form.TargetPosition() < 0) return;

    const LogLine attackerPhrase =
        attackerEnabled ? ApplyAttackerBonus(context, acting, form.Entry()) : LogLine();
    const int target = form.TargetRow();
    step.About(target);
    LogLine list = ApplyToTarget(context, target, form.Entry());
    if (!attackerPhrase.empty()) list = JoinPhrases(list, attackerPhrase);
    // An entry that produced no phrase writes no log line.
    if (!list.empty()) AppendLog(context, LogName(battle.combatant(target).Name) + " damaged (" + list + ")");
}

void DamageFromAttack(CommandContext& context, AttackForm& attack) {
    DamageForm form(context.screen, Names(context.battle), attack.DefenderPosition(), true);
    if (!context.dialogs.DamageDialog(form) || form.Cancelled() || form.TargetPosition() < 0) return;
    const LogLine list = ApplyDamage(context, form.TargetRow(), attack.AttackerRow(), form.Entry());
    // With nothing to tell, the note is left as it was.
    if (!list.empty()) attack.SetDamageNote(", defender damaged (" + list + ")");
}

}  // namespace vesk
