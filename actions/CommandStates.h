#pragma once

#include <string>

namespace vesk {

struct Battle;
class History;

// What the battle commands show and allow for the current battle state. Each flag covers a
// button and its twin menu entry.
struct BattleCommandStates {
    bool running = false;
    std::string beginEndCaption;      // "Begin" or "End"
    std::string beginEndMenuCaption;  // "Begin &Battle" or "End &Battle"
    bool beginEnd = false;
    bool refresh = false;
    std::string phaseText;  // "none" with no battle
    bool upkeepShown = false;
    bool wsBox = false;
    bool take = false;
    bool attack = false;
    bool save = false;
    bool moveEtc = false;  // Move, Pushback, Nothing and Fetch
    bool interrupt = false;
    bool log = false;  // "&Log of Combat": while the log holds anything
};

// The three texts of the battle bar: the current action, the acting combatant's status and the WS box.
struct BattleBarTexts {
    std::string action;
    std::string status;
    std::string ws;
};

// What the combatant commands allow for the current tables. The "-" buttons need a line in the
// editor's effect list: an entry of the selected combatant's list.
struct CombatantCommandStates {
    bool haveCombatants = false;  // the list, every editor field, Delete, Damage, ...
    bool clone = false;           // as haveCombatants, but not at a full table
    bool mustParryMinus = false;
    bool bonusPenaltyMinus = false;
    bool battleHasContent = false;  // Begin/End, Save, Save As and the battle menu's New
    bool canAdd = false;            // New (button and menu) and Append
    bool selectedHidden = false;    // the tick of Hide from Players
};

// The Edit menu's Undo and Redo: enabled while there is a step to take back or do again, each
// naming its step ("Undo Take (Grûk)"), a name longer than kMenuNameLength characters cut with "…".
inline constexpr std::size_t kMenuNameLength = 32;
struct HistoryCommandStates {
    bool undo = false;
    bool redo = false;
    std::string undoCaption = "Undo";
    std::string redoCaption = "Redo";
};

// No battle: Phase -1, or both tables empty.
bool NoBattle(const Battle& battle);
BattleCommandStates ComputeBattleCommandStates(const Battle& battle);
// Without a battle the bar is empty but for the WS box; the status is the acting combatant's as it
// now stands, so that it is up to date after every change and behind every message.
BattleBarTexts ComputeBattleBarTexts(const Battle& battle);
CombatantCommandStates ComputeCombatantCommandStates(const Battle& battle);
// Without a history nothing can be undone.
HistoryCommandStates ComputeHistoryCommandStates(const History* history);

}  // namespace vesk
