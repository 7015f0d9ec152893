#pragma once

#include "storage/BattleJournal.h"
#include "storage/JournalFolder.h"

#include <optional>
#include <string>

namespace vesk {

class MainWindow;

// What the start found of a VESK that was not closed properly: the battle the game master chose
// to bring back, and its journal, held until this run's journal keeps that battle.
struct LeftBattle {
    std::optional<LeftJournal> journal;
    std::optional<BroughtBack> brought;
};

// The program's own data folder, where the journals are kept.
std::string JournalFolder();

// Before any other question or window: finds the journal of a VESK that did not close it and asks
// whether to bring its battle back. One not brought back is kept aside under its date; one that
// holds nothing is removed; one too damaged to hold a battle is reported and kept aside.
LeftBattle OfferLeftJournal(const std::string& folder);

// Brings the battle chosen back into the window, then keeps the journal of the window's battle in
// folder; the journal left behind goes once this one holds the battle. A journal that cannot be
// written is told once, and play goes on.
void KeepJournal(MainWindow& window, const std::string& folder, LeftBattle left);

}  // namespace vesk
