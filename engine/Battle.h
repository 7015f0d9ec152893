#pragma once

#include "engine/BattleFiles.h"
#include "engine/LogText.h"
#include "engine/Records.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vesk {

// An attacker bonus given to a combatant during its own action.
struct FreshBonus {
    int row = 0;
    long long rounds = 0;
    long long amount = 0;

    bool operator==(const FreshBonus&) const = default;
};

// The battle-wide state. Phases are plain ints so that sums and comparisons never wrap.
struct BattleState {
    int Phase = -1;
    int Next_AutoSave = 10;
    int Last_Bleeding_Phase = 0;
    int Acting_Combatant = 0;
    std::int16_t Interrupter = 0;
    // True while the window is being shown the battle, so that the editor's write-back leaves the
    // records alone.
    bool LoadingFields = false;
    // The list position (row - 1) of the combatant in the editor, -1 when none is. The core alone
    // writes it: choosing in the list is a command.
    std::int16_t SelectedIndex = -1;
    // Which battle this is: Open and New battle give a fresh number, so that undo and redo, which
    // bring the number back, bring back which file the battle belongs to (Battle::Files).
    int BattleNumber = 0;
    // Which run of the clock this is: Begin gives a fresh number, and each run keeps the autosave
    // file chosen for it (Battle::Files).
    int RunNumber = 0;
    // The last battle file opened or saved: the file dialogs propose it and the settings keep it.
    // Only the file commands write it; undo leaves it as it is.
    std::string LastFilename;
    CombatLog LogText;
    // Attacker bonuses given to combatants while they acted, until their actions end. They count
    // from the next action, so the rescheduling that ends the action leaves them out. Not part of
    // the battle file: a battle opened again counts them as any other entry.
    std::vector<FreshBonus> FreshBonuses;

    // What the window shows beside the tables, kept here so that the whole window is a function of
    // the battle. Not part of the battle file.
    std::string ActionText;  // the battle bar's current action: a name, an event, "Upkeep Phase"
    std::string WsText;      // the battle bar's WS box, as typed or as the clock proposes it
    // The window's caption: while a file is read or written, what is being done; otherwise worked
    // out from Battle::Files at the end of every command (BattleCaption), never undone.
    std::string Caption = "VESK";
};

// The fields of the battle state in three lists that together hold every one, as the build checks:
// those each step of the history keeps field by field; those it keeps in a form of their own (the
// log as the text a step appended, the fresh bonuses whole); and those it keeps out on purpose:
// LoadingFields is no state of the battle, and the last file name and the caption follow the disk,
// which undo never takes back.
inline constexpr auto kStateFieldsStepped = std::make_tuple(
    &BattleState::Phase, &BattleState::Next_AutoSave, &BattleState::Last_Bleeding_Phase,
    &BattleState::Acting_Combatant, &BattleState::Interrupter, &BattleState::SelectedIndex,
    &BattleState::BattleNumber, &BattleState::RunNumber, &BattleState::ActionText, &BattleState::WsText);
inline constexpr auto kStateFieldsApart = std::make_tuple(&BattleState::LogText, &BattleState::FreshBonuses);
inline constexpr auto kStateFieldsKeptOut =
    std::make_tuple(&BattleState::LoadingFields, &BattleState::LastFilename, &BattleState::Caption);
static_assert(ListsAllFields<BattleState>(kStateFieldsStepped, kStateFieldsApart, kStateFieldsKeptOut),
              "list every field of BattleState in one of its lists");

// The preferences of the Preferences menu. The first three are on at every start and never stored;
// what the players see is kept in the settings by the window.
struct Preferences {
    bool PromptForLogActions = true;
    bool AutoSave = true;
    bool AutoFetch = true;
    bool ShowEventsToPlayers = false;
    bool ShowPhasesToPlayers = true;
};

// Everything a battle consists of; one instance lives for the whole run of the program.
struct Battle {
    CombatantTable Combatants{};
    std::int16_t CombatantCount = 0;
    EventTable Events{};
    std::int16_t EventCount = 0;
    BattleState State;
    Preferences Prefs;
    // What is on the disk: no step of the history holds it.
    BattleFiles Files;

    Combatant& combatant(int row) { return Combatants.at(static_cast<std::size_t>(row)); }
    const Combatant& combatant(int row) const { return Combatants.at(static_cast<std::size_t>(row)); }
    BattleEvent& event(int row) { return Events.at(static_cast<std::size_t>(row)); }
    const BattleEvent& event(int row) const { return Events.at(static_cast<std::size_t>(row)); }
    bool running() const { return State.Phase != -1; }
};

// The battle's own fields likewise: the counts field by field; the tables row by row with the
// records' lists and the state with its own; the preferences and the files kept out on purpose.
inline constexpr auto kBattleFieldsStepped = std::make_tuple(&Battle::CombatantCount, &Battle::EventCount);
inline constexpr auto kBattleFieldsApart =
    std::make_tuple(&Battle::Combatants, &Battle::Events, &Battle::State);
inline constexpr auto kBattleFieldsKeptOut = std::make_tuple(&Battle::Prefs, &Battle::Files);
static_assert(ListsAllFields<Battle>(kBattleFieldsStepped, kBattleFieldsApart, kBattleFieldsKeptOut),
              "list every field of Battle in one of its lists");

// Whether a battle is under way: begun, and with someone or something left in it. A battle whose
// last combatant and event are gone shows as no battle until the table fills again.
inline bool InBattle(const Battle& battle) {
    return battle.running() && (battle.CombatantCount > 0 || battle.EventCount > 0);
}

// Whether row is a combatant of the table (rows 1 to CombatantCount).
inline bool IsCombatantRow(const Battle& battle, int row) {
    return row >= 1 && row <= battle.CombatantCount;
}
inline bool IsEventRow(const Battle& battle, int row) {
    return row >= 1 && row <= battle.EventCount;
}

// The row of the combatant in the editor; 0 when none is.
inline int SelectedRow(const Battle& battle) {
    const int row = battle.State.SelectedIndex + 1;
    return IsCombatantRow(battle, row) ? row : 0;
}
// Puts the combatant of row into the editor; a row that is no combatant's leaves the editor empty.
inline void SelectRow(Battle& battle, int row) {
    battle.State.SelectedIndex = static_cast<std::int16_t>(IsCombatantRow(battle, row) ? row - 1 : -1);
}

// Acting_Combatant says what the clock has chosen: above 0 a combatant's row, below 0 an event's
// row with a minus sign, 0 the upkeep (or the opening action). Only the functions below read or
// write that sign.
// The row of the combatant who acts now; 0 when no combatant acts (between battles, at an upkeep
// or an event, or when the row has gone since the clock chose it).
inline int ActingCombatantRow(const Battle& battle) {
    const int row = battle.State.Acting_Combatant;
    return battle.running() && IsCombatantRow(battle, row) ? row : 0;
}
// The row of the event that is due now; 0 when no event is.
inline int ActingEventRow(const Battle& battle) {
    const int row = -battle.State.Acting_Combatant;
    return battle.running() && IsEventRow(battle, row) ? row : 0;
}

// Whether the clock's choice is a row, a combatant's or an event's, even one gone since.
inline bool ClockChoseARow(const Battle& battle) {
    return battle.State.Acting_Combatant != 0;
}

inline void SetActingCombatant(Battle& battle, int row) {
    battle.State.Acting_Combatant = row;
}
inline void SetActingEvent(Battle& battle, int row) {
    battle.State.Acting_Combatant = -row;
}
// The upkeep, or nobody yet: the opening action, no battle, an event just taken.
inline void SetNobodyActing(Battle& battle) {
    battle.State.Acting_Combatant = 0;
}
// The combatants above a deleted row move down one: the acting one stays with its record.
inline void ShiftActingForDeletedCombatant(Battle& battle, int row) {
    if (battle.State.Acting_Combatant > row) --battle.State.Acting_Combatant;
}
// The events from place on move up one for an event put in at place: the due one stays itself.
inline void ShiftActingForInsertedEvent(Battle& battle, int place) {
    int& acting = battle.State.Acting_Combatant;
    if (acting < 0 && -acting >= place) --acting;
}
// Whether the clock's choice lies within the first combatants rows of combatants and the first
// events rows of events.
inline bool ActingWithin(const Battle& battle, int combatants, int events) {
    const int acting = battle.State.Acting_Combatant;
    return acting <= combatants && acting >= -events;
}
// A choice of a row beyond the tables (a battle read from a file) is no choice.
inline void ClearActingBeyondTables(Battle& battle) {
    if (!ActingWithin(battle, battle.CombatantCount, battle.EventCount)) SetNobodyActing(battle);
}

}  // namespace vesk
