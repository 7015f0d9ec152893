// Arbitrary texts typed into the boxes of the attack, move, damage, interrupt and pushback
// dialogs and of the combatant editor, with the commands that read them. Whatever was typed,
// nothing may crash or reach undefined behaviour, and the battle stays consistent.
#include "FuzzSupport.h"
#include "actions/Attack.h"
#include "actions/AttackForm.h"
#include "actions/Command.h"
#include "actions/Damage.h"
#include "actions/DamageForm.h"
#include "actions/Editor.h"
#include "actions/EffectEditing.h"
#include "actions/Interrupt.h"
#include "actions/Movement.h"
#include "actions/Pushback.h"
#include "engine/Battle.h"
#include "engine/Dice.h"
#include "engine/Status.h"
#include "support/FakeScreen.h"

#include <cstdint>
#include <string>

namespace {

using vesk::fuzz::Pieces;
using vesk::fuzz::RequireConsistent;

// Rows count from 1, so raising the count first yields the new row: the first call fills row 1.
// Nothing here checks for a full table, so callers must keep within kMaxRows.
void AddCombatant(vesk::Battle& battle, const std::string& name, std::int16_t nextAction) {
    const int row = ++battle.CombatantCount;
    vesk::Combatant& c = battle.combatant(row);
    c.Name = name;
    c.AT = 1;
    c.CurHp = c.OptHp = 30;
    c.MV = 50;
    c.Saves = 1;
    c.NextAction = nextAction;
    // Each effect list starts with one entry, so that editing and removing have something to act
    // on.
    c.MustParry = "-10 2,";
    c.BonusPenalty = "5 1,";
}

// Plays the attack dialog: ticks, texts, choosers, the roll, and now and then the damage dialog.
bool PlayAttack(vesk::AttackForm& form, Pieces& typed) {
    // Choice(4) - 1 runs from -1 to 2, one below the first list position up to the third. A piece
    // "6" is byte 54, 54 % 4 is 2, so position 1; an empty piece gives -1.
    form.ChooseAttacker(typed.Choice(4) - 1);
    form.ChooseDefender(typed.Choice(4) - 1);
    for (int i = 0; i < vesk::kAttackTermCount; ++i) {
        const auto term = static_cast<vesk::AttackTerm>(i);
        // Each term uses up two pieces, one for the tick and one for the text, so a box gets its
        // text even when it is not ticked.
        form.SetTicked(term, typed.Choice(2) == 1);
        form.SetText(term, typed.Next());
    }
    form.ChoosePosition(typed.Choice(8) - 1);
    form.SetRollText(typed.Next());
    form.SetWsText(typed.Next());
    form.LeaveAttackerParry();
    (void)form.TotalText();
    if (typed.Choice(2) == 1) form.Damage();
    // About one choice in four cancels. An empty piece counts as 0 and cancels too.
    return typed.Choice(4) == 0 ? form.Cancel() : form.Take();
}

bool PlayDamage(vesk::DamageForm& form, Pieces& typed) {
    form.ChooseTarget(typed.Choice(4) - 1);
    for (int i = 0; i < vesk::kDamageBoxCount; ++i)
        form.SetText(static_cast<vesk::DamageBox>(i), typed.Next());
    return typed.Choice(4) == 0 ? form.Cancel() : form.Ok();
}

// Saving comes before Accept, so the form is also accepted after its changes were saved. Unlike
// the attack and damage dialogs, this one is never cancelled.
bool PlayMove(vesk::MoveForm& form, Pieces& typed) {
    form.mv = typed.Next();
    form.mn = typed.Next();
    form.pace = typed.Next();
    form.distance = typed.Next();
    if (typed.Choice(2) == 1) form.SaveChanges();
    (void)form.Problem();
    return form.Accept();
}

bool PlayInterrupt(vesk::InterruptForm& form, Pieces& typed) {
    form.Select(typed.Choice(4) - 1);
    form.SetPhaseText(typed.Next());
    return form.Accept();
}

// Goes through the editor's fields by number up to Notes; a field declared after Notes would not
// be reached.
void TypeIntoEditor(vesk::CommandContext& context, Pieces& typed) {
    for (int i = 0; i <= static_cast<int>(vesk::EditorField::Notes); ++i) {
        // With three combatants the parry list has 4 entries, so the choice below runs from -1 to
        // 3.
        const auto field = static_cast<vesk::EditorField>(i);
        // A drop-down list offers only its own entries: the parry targets are none and each row.
        const int entries = field == vesk::EditorField::ParryAt ? context.battle.CombatantCount + 1 : 12;
        if (vesk::KindOf(field) == vesk::FieldKind::Choice)
            vesk::WriteFieldChoice(context, field, typed.Choice(entries + 1) - 1);
        else
            vesk::WriteFieldText(context, field, typed.Next());
    }
    (void)vesk::CheckHealRate(context, typed.Next());
    (void)vesk::CheckClotRate(context, typed.Next());
    (void)vesk::CheckNameUnique(context, typed.Next());
    (void)vesk::HpBarFor(typed.Next(), typed.Next());
    const vesk::EffectListKind kind =
        typed.Choice(2) == 0 ? vesk::EffectListKind::MustParry : vesk::EffectListKind::BonusPenalty;
    // The cast is unchecked: it holds because the entry point builds every context here over a
    // FakeScreen.
    auto& screen = static_cast<vesk::test::FakeScreen&>(context.screen);
    // Each dialog gets one OK; should the form refuse it, the person cancels.
    screen.bonusPenaltyAnswers = {vesk::EffectEntryTexts{typed.Next(), typed.Next()}, std::nullopt};
    vesk::AddEffectEntry(context, kind);
    // Replaces whatever answers the Add dialog left unused, so the edit starts with its own OK.
    screen.bonusPenaltyAnswers = {vesk::EffectEntryTexts{typed.Next(), typed.Next()}, std::nullopt};
    // Positions from -1 to 2 can miss a short list at either end, which both commands must
    // withstand.
    vesk::EditEffectEntry(context, kind, typed.Choice(4) - 1);
    vesk::RemoveEffectEntry(context, kind, typed.Choice(4) - 1);
}

}  // namespace

// Pieces copies the input into strings and holds at least one, even for empty input, so Next
// always has something to return.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Pieces typed(std::string_view(reinterpret_cast<const char*>(data), size));
    vesk::Battle battle;
    AddCombatant(battle, "Guard", 10);
    AddCombatant(battle, "Orc", 14);
    AddCombatant(battle, "Troll", 20);
    // The phase equals Guard's next action, and Guard is row 1, the acting combatant.
    battle.State.Phase = 10;
    battle.State.Acting_Combatant = 1;
    battle.Prefs.PromptForLogActions = false;
    battle.Prefs.AutoSave = false;
    vesk::test::FakeScreen screen;
    vesk::RandomDice dice(size);
    vesk::CommandContext context{{battle, screen, dice, {}}, screen};
    // The handlers share one Pieces by reference, so a dialog opened inside a command takes up the
    // input where the last reader stopped.
    screen.attackDialog = [&](vesk::AttackForm& form) { return PlayAttack(form, typed); };
    screen.damageDialog = [&](vesk::DamageForm& form) { return PlayDamage(form, typed); };
    screen.moveDialog = [&](vesk::MoveForm& form) { return PlayMove(form, typed); };
    screen.interruptDialog = [&](vesk::InterruptForm& form) { return PlayInterrupt(form, typed); };

    // All rounds play on the same battle, so later ones meet the names, numbers and effects left
    // by earlier ones.
    for (int round = 0; round < 3; ++round) {
        battle.State.SelectedIndex = static_cast<std::int16_t>(typed.Choice(4) - 1);
        TypeIntoEditor(context, typed);
        battle.State.WsText = typed.Next();
        vesk::Attack(context);
        vesk::DamageFromMainWindow(context);
        vesk::Move(context);
        vesk::Interrupt(context);
        screen.inputAnswers = {typed.Next()};
        vesk::Pushback(context);
        // Checked once per round, after all commands, so a failure may come from any of them or
        // from the editor.
        RequireConsistent(battle);
        for (int row = 1; row <= battle.CombatantCount; ++row) (void)vesk::CombatantStatus(battle, row);
    }
    return 0;
}
