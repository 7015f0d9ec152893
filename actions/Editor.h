#pragma once

#include <string>

namespace vesk {

struct Battle;
struct Combatant;
struct Context;
class Screen;

// The editor's fields, in the order the editor fills them.
enum class EditorField {
    Name,
    NextAction,
    Saves,
    Parry,
    ParryAt,
    Delay,
    MV,
    MN,
    AT,
    DB,
    Attacks,
    CurHp,
    OptHp,
    Bleed,
    Heal,
    Clot,
    CapLoss,
    Stuns,
    StunNoParries,
    LostInits,
    Penalty,
    Notes,
};

enum class KeyFilter { None, Digits, Signed };
enum class FieldKind { Text, Number, Choice };

FieldKind KindOf(EditorField field);
KeyFilter KeyFilterOf(EditorField field);

// The text a text box shows for the record (names, numbers, the signed penalty).
std::string FieldText(const Combatant& c, EditorField field);
// The record's own text of a text field (name, attacks, notes), not copied: a name may be a
// megabyte. Null for any other field.
const std::string* RecordText(const Combatant& c, EditorField field);
// The entry a drop-down list shows for the record; -1 for no entry (AT 0).
int FieldChoice(const Combatant& c, EditorField field);

// Write-back of one keystroke's text or one choice into the selected row (SelectedRow): a step of
// the history, then the battle shown, so that every view follows the record. Does nothing while
// the window is being shown the battle or when no combatant is selected. Returns whether
// something was stored.
bool WriteFieldText(Context& context, EditorField field, const std::string& text);
bool WriteFieldChoice(Context& context, EditorField field, int index);
// The battle bar's WS box, written back as the editor's fields are; the actions read it when they run.
void WriteWsText(Context& context, const std::string& text);

// Key filters: whether a typed character code is let through. 8 and 127 are backspace and delete.
bool AcceptDigitKey(int key);
bool AcceptSignedKey(int key, int caretPosition);
// The same, beeping and returning 0 for a refused key.
int FilterDigitKey(Screen& screen, int key);
int FilterSignedKey(Screen& screen, int key, int caretPosition);

// The hit-point bar for the texts of the two hit-point boxes.
struct HpBar {
    int maximum = 1;
    int value = 0;
};
HpBar HpBarFor(const std::string& curHpText, const std::string& optHpText);
// "Out" at -100, the penalty in decimal otherwise, "" when there is none.
std::string HpPenaltyText(const Battle& battle, int row);

// Range checks on leaving the heal and clot boxes: false (after the message) when out of 0..100.
bool CheckHealRate(Context& context, const std::string& text);
bool CheckClotRate(Context& context, const std::string& text);
// Name check on leaving the name box: false (after the message) when another row holds the name.
bool CheckNameUnique(Context& context, const std::string& text);

}  // namespace vesk
