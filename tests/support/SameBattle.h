#pragma once

#include "engine/Battle.h"

#include <sstream>
#include <string>

namespace vesk::test {

// What differs between two battles in everything a battle brought back must hold: the tables, the
// state, the log, the fresh bonuses and which files the battles and runs belong to. Empty when
// nothing does. The preferences, LoadingFields and what the files hold are left out.
inline std::string BattleDifference(const Battle& want, const Battle& got) {
    std::ostringstream out;
    for (int row = 0; row <= kMaxRows; ++row) {
        if (!(want.combatant(row) == got.combatant(row)))
            out << "combatant row " << row << " ('" << want.combatant(row).Name << "' / '"
                << got.combatant(row).Name << "'); ";
        if (!(want.event(row) == got.event(row))) out << "event row " << row << "; ";
    }
    const BattleState& a = want.State;
    const BattleState& b = got.State;
    auto field = [&](const char* name, const auto& x, const auto& y) {
        if (!(x == y)) out << name << "; ";
    };
    field("combatant count", want.CombatantCount, got.CombatantCount);
    field("event count", want.EventCount, got.EventCount);
    field("phase", a.Phase, b.Phase);
    field("next autosave", a.Next_AutoSave, b.Next_AutoSave);
    field("last bleeding phase", a.Last_Bleeding_Phase, b.Last_Bleeding_Phase);
    field("acting", a.Acting_Combatant, b.Acting_Combatant);
    field("interrupter", a.Interrupter, b.Interrupter);
    field("selection", a.SelectedIndex, b.SelectedIndex);
    field("battle number", a.BattleNumber, b.BattleNumber);
    field("run number", a.RunNumber, b.RunNumber);
    field("last file name", a.LastFilename, b.LastFilename);
    field("log", a.LogText.Text(), b.LogText.Text());
    field("fresh bonuses", a.FreshBonuses, b.FreshBonuses);
    field("action text", a.ActionText, b.ActionText);
    field("WS text", a.WsText, b.WsText);
    field("caption", a.Caption, b.Caption);
    field("next number", want.Files.NextNumber(), got.Files.NextNumber());
    if (want.Files.OwnFiles().size() != got.Files.OwnFiles().size()) out << "own files; ";
    for (const auto& [number, own] : want.Files.OwnFiles()) {
        const std::string* path = got.Files.OwnFile(number);
        if (path == nullptr || *path != own.path || got.Files.ShowsWholePath(number) != own.wholePath)
            out << "own file of battle " << number << "; ";
    }
    field("autosave files", want.Files.AutosaveFiles(), got.Files.AutosaveFiles());
    return out.str();
}

}  // namespace vesk::test
