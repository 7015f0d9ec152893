#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vesk {

struct CommandContext;
struct Context;

enum class EffectListKind { MustParry, BonusPenalty };

// The list box line of one entry: "+10 (3 rnds)", "-5 (1 rnd)".
std::string EffectLine(std::string_view amount, std::string_view rounds);
// One line per entry of an encoded list; text after the last comma is ignored.
std::vector<std::string> EffectLines(std::string_view list);
// Whether an encoded list holds an entry (EffectLines gives a line), without reading them all.
bool HasEffectEntries(std::string_view list);
// The most lines the editor's list box shows of a list, so that a list of any length (a file may
// hold thousands of entries) is shown within a refresh. Past them one more line, "…", stands for
// the rest; a command on that line does nothing.
inline constexpr int kShownEffectLines = 100;
// The lines of an encoded list as the list box shows them.
std::vector<std::string> ShownEffectLines(std::string_view list);
// The encoded list read back from list box lines.
std::string StoreEffectLines(const std::vector<std::string>& lines);
// The lines after the line at `index` was edited to the typed amount and rounds: an amount
// equal to another line's merges the rounds into it, otherwise the line goes in amount order.
std::vector<std::string> EditEffectLines(std::vector<std::string> lines, int index,
                                         const std::string& amountText, const std::string& roundsText);

// The dialog caption of a list: "Must Parry" or "Bonus/Penalty".
std::string EffectCaption(EffectListKind kind);

// The editor's commands on the selected combatant's lists; nothing happens when no combatant is
// selected. "+" asks for a new entry, which merges with an entry of equal amount. `selectedLine`
// is the list box's selected line, -1 for none (then the first line is taken).
void AddEffectEntry(CommandContext& context, EffectListKind kind);
void RemoveEffectEntry(Context& context, EffectListKind kind, int selectedLine);
void EditEffectEntry(CommandContext& context, EffectListKind kind, int selectedLine);

}  // namespace vesk
