#pragma once

#include "actions/Command.h"
#include "engine/Battle.h"
#include "engine/History.h"
#include "support/FakeScreen.h"
#include "support/ScriptedDice.h"

#include <string>

namespace vesk::test {

// Makes path the own file of the battle in the window, as an Open or a save would.
inline void SetOwnFile(Battle& battle, const std::string& path) {
    battle.State.LastFilename = path;
    battle.Files.SetOwnFile(battle.State.BattleNumber, path);
}
// Chooses the autosave file of the battle's run, as its location dialog would.
inline void SetAutosaveFile(Battle& battle, const std::string& path) {
    battle.Files.SetAutosaveFile(battle.State.RunNumber, path);
}
// The autosave file of the battle's run; "" until one is chosen.
inline std::string AutosaveFileOf(const Battle& battle) {
    const std::string* file = AutosaveFile(battle);
    return file == nullptr ? std::string() : *file;
}

// A battle with a fake screen (and dialogs) and scripted dice, wired into one CommandContext.
struct Fixture {
    Battle battle;
    FakeScreen screen;
    ScriptedDice dice;
    // Every command of a test is recorded as the program records it.
    History history{battle};
    CommandContext context{{battle, screen, dice, {}, &history}, screen};

    // Appends a combatant with the given name and hit points; returns its row.
    int AddCombatant(const std::string& name, int curHp = 20, int optHp = 20) {
        const int row = ++battle.CombatantCount;
        Combatant& c = battle.combatant(row);
        c = Combatant{};
        c.Name = name;
        c.CurHp = static_cast<std::int16_t>(curHp);
        c.OptHp = static_cast<std::int16_t>(optHp);
        c.AT = 1;
        return row;
    }

    int AddEvent(int phase, const std::string& description) {
        const int row = ++battle.EventCount;
        battle.event(row) = BattleEvent{static_cast<std::int16_t>(phase), description};
        return row;
    }
};

}  // namespace vesk::test
