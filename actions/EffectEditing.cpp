/*
 * Converts the must-parry and bonus/penalty lists between the string in the record, such as "10
 * 3,-20 1,", and the lines people see, such as "+10 (3 rounds)", and edits them. Removing and
 * editing decode the selected row's whole list into lines, change those and encode them all again,
 * while adding goes straight to the engine. Since lines are the working form, whatever EffectLine
 * writes must be readable by LineAmount and LineRounds.
 */
#include "actions/EffectEditing.h"

#include "actions/Command.h"
#include "actions/Dialogs.h"
#include "actions/EffectEntryForm.h"
#include "engine/Battle.h"
#include "engine/Context.h"
#include "engine/EffectList.h"
#include "engine/Numbers.h"
#include "engine/Text.h"

#include <limits>

namespace vesk {

namespace {
// Gives the string in the record itself, so an assignment to the result changes the combatant.
std::string& ListOf(Combatant& c, EffectListKind kind) {
    return kind == EffectListKind::MustParry ? c.MustParry : c.BonusPenalty;
}

// The amount and rounds texts of a list box line.
std::string LineAmount(std::string_view line) {
    return StripPlus(NthWord(line, 1));
}
std::string LineRounds(std::string_view line) {
    const std::string word = NthWord(line, 2);
    // The second word of "+10 (3 rounds)" is "(3", and dropping its first character leaves "3". An
    // empty word is returned as it is, because substr(1) on it would throw.
    return word.empty() ? word : word.substr(1);
}

long long Value(std::string_view text) {
    return RoundHalfEven(LeadingNumber(text));
}
}  // namespace

std::string EffectLine(std::string_view amount, std::string_view rounds) {
    // Any plus is taken off before the sign is decided, so "10" and "+10" both show as "+10"; zero
    // and negative amounts get no sign.
    const std::string shownAmount = StripPlus(amount);
    const std::string sign = LeadingNumber(shownAmount) > 0 ? "+" : "";
    return sign + shownAmount + " (" + std::string(rounds) + " " + RoundsWord(Value(rounds)) + ")";
}

namespace {

// The lines of the first `most` entries.
std::vector<std::string> FirstEffectLines(std::string_view list, std::size_t most) {
    std::vector<std::string> lines;
    // A comma ends an entry rather than separating two, so text after the last comma is not an
    // entry: "10 3,-20 1" gives one line.
    for (std::size_t comma = list.find(','); comma != std::string_view::npos && lines.size() < most;
         comma = list.find(',')) {
        const std::string_view entry = list.substr(0, comma);
        list.remove_prefix(comma + 1);
        const std::size_t blank = entry.find(' ');
        // An entry without a blank (a hand-edited file) is shown with 0 rounds.
        if (blank == std::string_view::npos) {
            lines.push_back(EffectLine(entry, "0"));
        } else {
            lines.push_back(EffectLine(entry.substr(0, blank), entry.substr(blank + 1)));
        }
    }
    return lines;
}

}  // namespace

std::vector<std::string> EffectLines(std::string_view list) {
    return FirstEffectLines(list, std::numeric_limits<std::size_t>::max());
}

// The same test as the decoder's, so it is true exactly when EffectLines would return a line,
// without building them.
bool HasEffectEntries(std::string_view list) {
    return list.find(',') != std::string_view::npos;
}

std::vector<std::string> ShownEffectLines(std::string_view list) {
    constexpr auto most = static_cast<std::size_t>(kShownEffectLines);
    // One line more than fits is asked for: its presence shows that the list goes on, without
    // decoding the rest of a long one.
    std::vector<std::string> lines = FirstEffectLines(list, most + 1);
    if (lines.size() > most) {
        lines.resize(most);
        lines.emplace_back("\u2026");
    }
    return lines;
}

std::string StoreEffectLines(const std::vector<std::string>& lines) {
    std::string list;
    // Writes the amount without plus and the rounds without bracket, so "+10 (3 rounds)" becomes
    // "10 3,". No lines give an empty list.
    for (const std::string& line : lines) list += LineAmount(line) + " " + LineRounds(line) + ",";
    return list;
}

std::vector<std::string> EditEffectLines(std::vector<std::string> lines, int index,
                                         const std::string& amountText, const std::string& roundsText) {
    // The edited entry goes first, so that it cannot merge with itself when its amount stays the
    // same. An index outside the lines removes nothing, and the entry is simply added.
    if (index >= 0 && index < static_cast<int>(lines.size())) lines.erase(lines.begin() + index);
    // The typed texts go in as the numbers they stand for, so that pasted text with blanks,
    // commas or brackets can never break the encoded list.
    const long long amount = ReadInt16(amountText);
    const long long rounds = ReadInt16(roundsText);
    // Relies on ascending amounts and keeps them so: -5 passes -20 and goes in before 10. An equal
    // amount adds its rounds instead, 3 and 2 making 5. Each change returns at once, as an insert
    // makes the iterator invalid.
    for (auto it = lines.begin(); it != lines.end(); ++it) {
        const long long lineAmount = Value(LineAmount(*it));
        if (amount == lineAmount) {
            const long long total = SaturatingAdd(rounds, Value(LineRounds(*it)));
            *it = EffectLine(Decimal(amount), Decimal(total));
            return lines;
        }
        if (amount < lineAmount) {
            lines.insert(it, EffectLine(Decimal(amount), Decimal(rounds)));
            return lines;
        }
    }
    lines.push_back(EffectLine(Decimal(amount), Decimal(rounds)));
    return lines;
}

std::string EffectCaption(EffectListKind kind) {
    return kind == EffectListKind::MustParry ? "Must Parry" : "Bonus/Penalty";
}

void AddEffectEntry(CommandContext& context, EffectListKind kind) {
    const CommandStep step(context, "Add " + EffectCaption(kind), SelectedRow(context.battle));
    const int row = SelectedRow(context.battle);
    if (row == 0) return;
    EffectEntryForm form(context.screen, EffectCaption(kind), {"", "1"});
    if (!context.dialogs.BonusPenaltyDialog(form)) return;
    const int rounds = ReadInt16(form.Texts().rounds);
    const int amount = ReadInt16(form.Texts().amount);
    // An equal amount merges its rounds into the entry there.
    if (kind == EffectListKind::MustParry) {
        // Rounds come before the amount here, the reverse of EditEffectLines; both are int, so a
        // swap would still compile.
        AddMustParry(context.battle, row, rounds, amount);
    } else {
        AddBonusPenalty(context.battle, row, rounds, amount);
    }
}

void RemoveEffectEntry(Context& context, EffectListKind kind, int selectedLine) {
    if (selectedLine >= kShownEffectLines) return;  // the "…" line stands for no one entry
    const CommandStep step(context, "Remove " + EffectCaption(kind), SelectedRow(context.battle));
    const int row = SelectedRow(context.battle);
    if (row == 0) return;
    std::string& list = ListOf(context.battle.combatant(row), kind);
    // Takes all entries, not just the shown ones, because the whole list is written back and the
    // rest would be lost.
    std::vector<std::string> lines = EffectLines(list);
    if (lines.empty()) return;
    // Without a usable selection the first entry is meant.
    if (selectedLine < 0 || selectedLine >= static_cast<int>(lines.size())) selectedLine = 0;
    lines.erase(lines.begin() + selectedLine);
    list = StoreEffectLines(lines);
}

void EditEffectEntry(CommandContext& context, EffectListKind kind, int selectedLine) {
    if (selectedLine >= kShownEffectLines) return;
    const CommandStep step(context, "Edit " + EffectCaption(kind), SelectedRow(context.battle));
    const int row = SelectedRow(context.battle);
    if (row == 0) return;
    std::vector<std::string> lines = EffectLines(ListOf(context.battle.combatant(row), kind));
    if (lines.empty()) return;
    if (selectedLine < 0 || selectedLine >= static_cast<int>(lines.size())) selectedLine = 0;
    const std::string& line = lines[static_cast<std::size_t>(selectedLine)];
    // The amount keeps its plus for the dialog, while the rounds come without their bracket.
    EffectEntryForm form(context.screen, EffectCaption(kind), {NthWord(line, 1), LineRounds(line)});
    if (!context.dialogs.BonusPenaltyDialog(form)) return;
    // From here on `line` must not be used: it refers into the vector that is moved away.
    lines = EditEffectLines(std::move(lines), selectedLine, form.Texts().amount, form.Texts().rounds);
    // The row is looked up again: the dialog is modal, but nothing may rely on a held reference.
    ListOf(context.battle.combatant(row), kind) = StoreEffectLines(lines);
}

}  // namespace vesk
