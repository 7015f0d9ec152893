#pragma once

#include "engine/Battle.h"

#include <string>

namespace vesk::test {

// A combatant with every field set to a value of its own, and texts that test the format:
// commas, doubled quotes, line breaks of both kinds, accented letters, an empty text.
inline Combatant EveryFieldCombatant(int seed) {
    auto n = [seed](int k) { return static_cast<std::int16_t>(seed * 37 + k * (k % 2 == 0 ? 1 : -1)); };
    Combatant c;
    c.Name = "Ærwyn \"the Bold\", " + std::to_string(seed);
    c.NextAction = n(1);
    c.Saves = n(2);
    c.Parry = n(3);
    c.ParryAt = 0;
    c.WS = n(5);
    c.LastDefender = 0;
    c.LastOB = n(7);
    c.Delay = n(8);
    c.MV = n(9);
    c.MN = -32768;
    c.AT = 32767;
    c.DB = n(12);
    c.Attacks = "Broadsword 75, Dagger 40";
    c.CurHp = n(14);
    c.OptHp = n(15);
    c.Bleed = n(16);
    c.Heal = n(17);
    c.Clot = n(18);
    c.CapLoss = n(19);
    c.Stuns = n(20);
    c.StunNoParries = n(21);
    c.LostInits = n(22);
    c.Penalty = n(23);
    c.MustParry = "-10 2,";
    c.BonusPenalty = "";
    c.Notes = "Line one, with a comma\r\nLine \"two\"\nLine drei: Größe ½\r\n";
    return c;
}

}  // namespace vesk::test
