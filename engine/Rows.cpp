/*
 * Finds, copies, removes and names rows of the combatant and event tables. The rows in use run
 * from 1 to the count without gaps, so a removal moves the later rows down by one and empties the
 * last. Row numbers held in ParryAt, LastDefender and the fresh bonuses have to move along, which
 * DeleteCombatant sees to before it shifts the table.
 */
#include "engine/Rows.h"

#include "engine/Battle.h"
#include "engine/Numbers.h"
#include "engine/Screen.h"

#include <iomanip>
#include <sstream>

namespace vesk {

int FindCombatant(const Battle& battle, const std::string& name) {
    for (int row = 1; row <= battle.CombatantCount; ++row)
        if (battle.combatant(row).Name == name) return row;
    return 0;
}

void CopyCombatant(Battle& battle, int target, int source) {
    // Assigns the whole record, so the hidden mark and PlayerToken stay with their combatant when
    // DeleteCombatant shifts the rows.
    battle.combatant(target) = battle.combatant(source);
}

void ClearCombatant(Battle& battle, int row) {
    battle.combatant(row) = Combatant{};
    battle.combatant(row).AT = 1;
}

void DeleteCombatant(Battle& battle, int row) {
    for (int i = 1; i <= battle.CombatantCount; ++i) {
        Combatant& c = battle.combatant(i);
        // With row 3 deleted, a ParryAt of 3 becomes 0 and its Parry goes too, 5 becomes 4, and 2
        // stays.
        if (c.ParryAt == row) {
            c.ParryAt = 0;
            c.Parry = 0;
        } else if (c.ParryAt > row) {
            --c.ParryAt;
        }
        if (c.LastDefender == row)
            c.LastDefender = 0;
        else if (c.LastDefender > row)
            --c.LastDefender;
    }
    // The notes of fresh bonuses hold row numbers too.
    auto& fresh = battle.State.FreshBonuses;
    // Erased before the others are lowered: a bonus of row + 1, once lowered to row, would be
    // taken for the deleted combatant's.
    std::erase_if(fresh, [row](const FreshBonus& bonus) { return bonus.row == row; });
    for (FreshBonus& bonus : fresh)
        if (bonus.row > row) --bonus.row;
    // Lowered first, so that i + 1 ends at the old last row: with 5 rows and row 3 deleted, 4 goes
    // to 3, 5 goes to 4, and row 5 is cleared.
    --battle.CombatantCount;
    for (int i = row; i <= battle.CombatantCount; ++i) CopyCombatant(battle, i, i + 1);
    ClearCombatant(battle, battle.CombatantCount + 1);
}

void CopyEvent(Battle& battle, int target, int source) {
    battle.event(target) = battle.event(source);
}

void DeleteEvent(Battle& battle, int row) {
    --battle.EventCount;
    for (int i = row; i <= battle.EventCount; ++i) CopyEvent(battle, i, i + 1);
    battle.event(battle.EventCount + 1) = BattleEvent{};
}

// "Orc 9" has its blank at position 4, so "Orc " is kept and 9 becomes 10; "Orc" has none and
// becomes "Orc 1".
std::string NextName(const std::string& name) {
    // Positions are 1-based as the rule is written; the last character is never the blank.
    const int length = static_cast<int>(name.size());
    int blank = 0;
    for (int p = length - 1; p >= 1; --p) {
        if (name[static_cast<std::size_t>(p - 1)] == ' ') {
            blank = p;
            break;
        }
    }
    // A blank in the first place has no name before it, so " 7" becomes " 7 1".
    if (blank >= 2) {
        const char next = name[static_cast<std::size_t>(blank)];
        if (next >= '0' && next <= '9') {
            const double value =
                LeadingNumber(std::string_view(name).substr(static_cast<std::size_t>(blank)));
            const double raised = value + 1;
            std::ostringstream text;
            // The stream's default of 6 digits would write 1234568 as 1.23457e+06.
            text << std::setprecision(15) << raised;
            const std::string candidate = name.substr(0, static_cast<std::size_t>(blank)) + text.str();
            // A number too big to raise would give the same name again, and a clone of it would
            // search for a free name for ever.
            if (raised > value && candidate != name) return candidate;
        }
    }
    return name + " 1";
}

std::string UniqueName(const Battle& battle, const std::string& wanted) {
    std::string name = wanted;
    while (FindCombatant(battle, name) != 0) name = NextName(name);
    return name;
}

void ResetBattle(Battle& battle) {
    for (int row = 1; row <= battle.CombatantCount; ++row) ClearCombatant(battle, row);
    battle.CombatantCount = 0;
    for (int row = 1; row <= battle.EventCount; ++row) battle.event(row) = BattleEvent{};
    battle.EventCount = 0;
    battle.State.LogText.Replace("");
    SelectRow(battle, 0);
    battle.State.Phase = -1;
    battle.State.Next_AutoSave = 0;
    battle.State.Last_Bleeding_Phase = 0;
    // The emptied battle is another battle, no file's yet; the file name stays remembered.
    battle.State.BattleNumber = battle.Files.FreshNumber();
    // These hold row numbers, which would point at other combatants once the tables fill again.
    battle.State.FreshBonuses.clear();
    battle.State.Caption = kTitle;
}

}  // namespace vesk
