/*
 * Carries values between the editor's boxes and the selected combatant's record, and judges typed
 * keys and values. A write finds the selected row, resolves the field to a member of the record,
 * and changes it between BeginEdit and EndEdit, which record the history step and show the battle
 * again. Writes are dropped while LoadingFields is set, so filling the boxes is not taken for
 * typing. The key filters and the checks on leaving a box store nothing.
 */
#include "actions/Editor.h"

#include "actions/Command.h"
#include "actions/CommandStates.h"
#include "engine/Battle.h"
#include "engine/Context.h"
#include "engine/Dice.h"
#include "engine/History.h"
#include "engine/Numbers.h"
#include "engine/Screen.h"

#include <cstdint>

namespace vesk {

namespace {

// The number field of the record behind a numeric text box; nullptr for the other fields.
// C is Combatant or const Combatant.
template <typename C>
auto NumberField(C& c, EditorField field) -> decltype(&c.NextAction) {
    // The return type comes from NextAction, so a member listed here must have that same type; a
    // const record gives const pointers. Saves, ParryAt and AT give nullptr although they are
    // numbers, which leaves them to WriteFieldChoice.
    switch (field) {
        case EditorField::NextAction:
            return &c.NextAction;
        case EditorField::Parry:
            return &c.Parry;
        case EditorField::Delay:
            return &c.Delay;
        case EditorField::MV:
            return &c.MV;
        case EditorField::MN:
            return &c.MN;
        case EditorField::DB:
            return &c.DB;
        case EditorField::CurHp:
            return &c.CurHp;
        case EditorField::OptHp:
            return &c.OptHp;
        case EditorField::Bleed:
            return &c.Bleed;
        case EditorField::Heal:
            return &c.Heal;
        case EditorField::Clot:
            return &c.Clot;
        case EditorField::CapLoss:
            return &c.CapLoss;
        case EditorField::Stuns:
            return &c.Stuns;
        case EditorField::StunNoParries:
            return &c.StunNoParries;
        case EditorField::LostInits:
            return &c.LostInits;
        case EditorField::Penalty:
            return &c.Penalty;
        default:
            return nullptr;
    }
}

// The text counterpart of NumberField. The pointer leads into the record itself, so writing
// through it changes the combatant.
template <typename C>
auto TextField(C& c, EditorField field) -> decltype(&c.Name) {
    switch (field) {
        case EditorField::Name:
            return &c.Name;
        case EditorField::Attacks:
            return &c.Attacks;
        case EditorField::Notes:
            return &c.Notes;
        default:
            return nullptr;
    }
}

bool IsDigit(int key) {
    return key >= '0' && key <= '9';
}
bool IsEditingKey(int key) {
    return key == 8 || key == 127;
}

// The editor's boxes as the history names their edits.
const char* FieldCaption(EditorField field) {
    // There is no default, so a compiler that warns about unhandled enumerators points here when a
    // field is added. The "Field" below serves only values outside the enum.
    switch (field) {
        case EditorField::Name:
            return "Name";
        case EditorField::NextAction:
            return "Next";
        case EditorField::Saves:
            return "Saves";
        case EditorField::Parry:
            return "Parry";
        case EditorField::ParryAt:
            return "Parry at";
        case EditorField::Delay:
            return "Delay";
        case EditorField::MV:
            return "MV";
        case EditorField::MN:
            return "MN";
        case EditorField::AT:
            return "AT";
        case EditorField::DB:
            return "DB";
        case EditorField::Attacks:
            return "Attacks";
        case EditorField::CurHp:
            return "Hp";
        case EditorField::OptHp:
            return "Full Hp";
        case EditorField::Bleed:
            return "Bleed";
        case EditorField::Heal:
            return "Heal";
        case EditorField::Clot:
            return "Clot";
        case EditorField::CapLoss:
            return "Capacity Loss";
        case EditorField::Stuns:
            return "Stuns";
        case EditorField::StunNoParries:
            return "Stun/No Parry";
        case EditorField::LostInits:
            return "Lost Initiatives";
        case EditorField::Penalty:
            return "Penalty";
        case EditorField::Notes:
            return "Notes";
    }
    return "Field";
}

// Whatever changed outside a step is taken first, so that the edit's step holds the edit alone.
void BeginEdit(Context& context) {
    // Must run before the record is touched; afterwards an outside change could no longer be told
    // from the edit. Without a history there is nothing to do.
    if (context.history != nullptr) context.history->Note(context.battle);
}

// One step per box: the keystrokes in one box of one row, with nothing else in between, join.
// Every view then shows the record as the keystroke left it, as after a command.
void EndEdit(Context& context, EditorField field, int row) {
    Battle& battle = context.battle;
    // Settled before recording, so that the step holds the state that is then shown.
    SettleShownState(battle);
    if (History* history = context.history) {
        // Row and field number make the key: CurHp is field 11, so typing in it for row 3 gives
        // "3:11" at every keystroke. Another row or another box gives another key and so a step of
        // its own.
        const std::string key = std::to_string(row) + ":" + std::to_string(static_cast<int>(field));
        history->Record(battle, std::string("Edit ") + FieldCaption(field), battle.combatant(row).Name,
                        battle.State.Phase, key);
    }
    if (context.stepEnded) context.stepEnded();
    ShowBattle(context);
}

bool CheckRate(Context& context, const std::string& text, const char* message) {
    // Compared as a double, before any rounding, so 100.4 is refused while 0 and 100 themselves
    // pass.
    const double value = LeadingNumber(text);
    if (value >= 0 && value <= 100) return true;
    context.screen.RuleBroken(message, kTitle);
    return false;
}

}  // namespace

// Has to agree with TextField and NumberField: a new text or choice field that is not listed here
// would count as a number.
FieldKind KindOf(EditorField field) {
    switch (field) {
        case EditorField::Name:
        case EditorField::Attacks:
        case EditorField::Notes:
            return FieldKind::Text;
        case EditorField::Saves:
        case EditorField::ParryAt:
        case EditorField::AT:
            return FieldKind::Choice;
        default:
            return FieldKind::Number;
    }
}

// Signed is for the numbers that may be typed with a plus or minus. NextAction is a number too but
// falls to None, so its keys are not filtered.
KeyFilter KeyFilterOf(EditorField field) {
    switch (field) {
        case EditorField::Parry:
        case EditorField::Delay:
        case EditorField::MV:
        case EditorField::OptHp:
        case EditorField::Heal:
        case EditorField::Clot:
        case EditorField::CapLoss:
        case EditorField::Stuns:
        case EditorField::StunNoParries:
        case EditorField::LostInits:
            return KeyFilter::Digits;
        case EditorField::MN:
        case EditorField::DB:
        case EditorField::CurHp:
        case EditorField::Bleed:
        case EditorField::Penalty:
            return KeyFilter::Signed;
        default:
            return KeyFilter::None;
    }
}

const std::string* RecordText(const Combatant& c, EditorField field) {
    return TextField(c, field);
}

std::string FieldText(const Combatant& c, EditorField field) {
    if (const std::string* text = TextField(c, field)) return *text;
    // Asked before NumberField, which also knows Penalty and would lead to the plain decimal form.
    if (field == EditorField::Penalty) return SignedDecimal(c.Penalty);
    if (const std::int16_t* number = NumberField(c, field)) return Decimal(*number);
    return {};
}

int FieldChoice(const Combatant& c, EditorField field) {
    switch (field) {
        case EditorField::Saves:
            return c.Saves;
        case EditorField::ParryAt:
            return c.ParryAt;
        case EditorField::AT:
            // AT counts from 1 and the list from 0: AT 1 is entry 0, and AT 0 becomes -1, no
            // entry. WriteFieldChoice adds the 1 back.
            return c.AT - 1;
        default:
            return -1;
    }
}

bool WriteFieldText(Context& context, EditorField field, const std::string& text) {
    if (context.battle.State.LoadingFields) return false;
    const int row = SelectedRow(context.battle);
    if (row == 0) return false;
    Combatant& c = context.battle.combatant(row);
    std::string* textTarget = TextField(c, field);
    std::int16_t* numberTarget = NumberField(c, field);
    // Turns away the choice fields before BeginEdit, so a refused write leaves no trace in the
    // history.
    if (textTarget == nullptr && numberTarget == nullptr) return false;
    BeginEdit(context);
    if (textTarget != nullptr)
        *textTarget = text;
    else
        *numberTarget = ReadInt16(text);
    EndEdit(context, field, row);
    return true;
}

bool WriteFieldChoice(Context& context, EditorField field, int index) {
    // A negative index means that no entry is chosen; the record then keeps its value.
    if (context.battle.State.LoadingFields || index < 0) return false;
    const int row = SelectedRow(context.battle);
    if (row == 0) return false;
    Combatant& c = context.battle.combatant(row);
    std::int16_t* target = nullptr;
    // Wider than int, so that adding 1 for AT cannot overflow before the clamp.
    long long value = index;
    switch (field) {
        case EditorField::Saves:
            target = &c.Saves;
            break;
        case EditorField::ParryAt:
            target = &c.ParryAt;
            break;
        case EditorField::AT:
            target = &c.AT;
            value = value + 1;
            break;
        default:
            return false;
    }
    BeginEdit(context);
    *target = ClampToInt16(value);
    EndEdit(context, field, row);
    return true;
}

void WriteWsText(Context& context, const std::string& text) {
    Battle& battle = context.battle;
    // A greyed box takes no typing: what it holds is the clock's.
    if (battle.State.LoadingFields || !ComputeBattleCommandStates(battle).wsBox) return;
    // This text belongs to the battle's state, not to a combatant: it needs no selected row, and
    // storing it makes no history step.
    battle.State.WsText = text;
}

bool AcceptDigitKey(int key) {
    return IsDigit(key) || IsEditingKey(key);
}

bool AcceptSignedKey(int key, int caretPosition) {
    if (IsDigit(key) || IsEditingKey(key)) return true;
    // A sign is let through only at the very start: "-5" can be typed from left to right, but a
    // minus after the 5 is refused.
    return (key == '-' || key == '+') && caretPosition == 0;
}

int FilterDigitKey(Screen& screen, int key) {
    if (AcceptDigitKey(key)) return key;
    screen.Beep();
    return 0;
}

int FilterSignedKey(Screen& screen, int key, int caretPosition) {
    if (AcceptSignedKey(key, caretPosition)) return key;
    screen.Beep();
    return 0;
}

// Scales the bar to the larger of current and full hit points, and to at least 1 so that it has a
// length. With 30 of 50 the maximum goes from 30 to 50 and the value is 30; with 60 of 50 both are
// 60; with -5 of 0 the maximum is 1 and the value 0.
HpBar HpBarFor(const std::string& curHpText, const std::string& optHpText) {
    const double curValue = LeadingNumber(curHpText);
    const double optValue = LeadingNumber(optHpText);
    const int current = ReadInt16(curHpText);
    const int full = ReadInt16(optHpText);
    HpBar bar;
    bar.maximum = curValue > 1 ? current : 1;
    if (optValue > bar.maximum) bar.maximum = full;
    bar.value = current < 0 ? 0 : current;
    return bar;
}

std::string HpPenaltyText(const Battle& battle, int row) {
    // Here -100 is a mark for being out, not an amount to show, so it is tested before the general
    // case.
    const int penalty = HitsPenalty(battle, row);
    if (penalty == -100) return "Out";
    if (penalty != 0) return Decimal(penalty);
    return {};
}

bool CheckHealRate(Context& context, const std::string& text) {
    return CheckRate(context, text, "Heal rates should range from 0 to 100.");
}

bool CheckClotRate(Context& context, const std::string& text) {
    return CheckRate(context, text, "Clot rates should range from 0 to 100.");
}

// Compares exactly, so names that differ only in case count as different. WriteFieldText does not
// ask this check, so a name may clash for a while as it is typed; the test belongs to leaving the
// box.
bool CheckNameUnique(Context& context, const std::string& text) {
    const Battle& battle = context.battle;
    if (battle.CombatantCount == 1) return true;
    const int shown = battle.State.SelectedIndex + 1;
    for (int row = 1; row <= battle.CombatantCount; ++row) {
        // The shown row is passed over, or an unchanged name would clash with itself.
        if (row == shown) continue;
        if (battle.combatant(row).Name == text) {
            context.screen.RuleBroken("Duplicate combatant name " + text + " not allowed.", kTitle);
            return false;
        }
    }
    return true;
}

}  // namespace vesk
