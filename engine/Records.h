#pragma once

#include "engine/Fields.h"

#include <array>
#include <cstdint>
#include <string>
#include <tuple>

namespace vesk {

// One combatant. The field order is the order of the battle file, up to the notes.
struct Combatant {
    std::string Name;
    std::int16_t NextAction = 0;
    std::int16_t Saves = 0;
    std::int16_t Parry = 0;
    std::int16_t ParryAt = 0;
    std::int16_t WS = 0;
    std::int16_t LastDefender = 0;
    std::int16_t LastOB = 0;
    std::int16_t Delay = 0;
    std::int16_t MV = 0;
    std::int16_t MN = 0;
    std::int16_t AT = 0;
    std::int16_t DB = 0;
    std::string Attacks;
    std::int16_t CurHp = 0;
    std::int16_t OptHp = 0;
    std::int16_t Bleed = 0;
    std::int16_t Heal = 0;
    std::int16_t Clot = 0;
    std::int16_t CapLoss = 0;
    std::int16_t Stuns = 0;
    std::int16_t StunNoParries = 0;
    std::int16_t LostInits = 0;
    std::int16_t Penalty = 0;
    std::string MustParry;
    std::string BonusPenalty;
    std::string Notes;
    // Not a field of the battle file: the mark is kept beside it, so that other programs that
    // read the file are not disturbed.
    bool HiddenFromPlayers = false;
    // The secret of this combatant's own link to the players' page, "" when it has none. Kept beside
    // the battle file with the hidden marks, never in it.
    std::string PlayerToken;

    bool operator==(const Combatant&) const = default;
};

// Every field of a combatant, in the order above; the undo history holds them all. Whatever walks
// a combatant field by field takes them from here, and the build fails when a field is missing.
inline constexpr auto kCombatantFields = std::make_tuple(
    &Combatant::Name, &Combatant::NextAction, &Combatant::Saves, &Combatant::Parry, &Combatant::ParryAt,
    &Combatant::WS, &Combatant::LastDefender, &Combatant::LastOB, &Combatant::Delay, &Combatant::MV,
    &Combatant::MN, &Combatant::AT, &Combatant::DB, &Combatant::Attacks, &Combatant::CurHp, &Combatant::OptHp,
    &Combatant::Bleed, &Combatant::Heal, &Combatant::Clot, &Combatant::CapLoss, &Combatant::Stuns,
    &Combatant::StunNoParries, &Combatant::LostInits, &Combatant::Penalty, &Combatant::MustParry,
    &Combatant::BonusPenalty, &Combatant::Notes, &Combatant::HiddenFromPlayers, &Combatant::PlayerToken);
static_assert(ListsAllFields<Combatant>(kCombatantFields),
              "list every field of Combatant in kCombatantFields");

struct BattleEvent {
    std::int16_t Phase = 0;
    std::string Description;

    bool operator==(const BattleEvent&) const = default;
};

// Every field of an event; the undo history holds them all.
inline constexpr auto kEventFields = std::make_tuple(&BattleEvent::Phase, &BattleEvent::Description);
static_assert(ListsAllFields<BattleEvent>(kEventFields), "list every field of BattleEvent in kEventFields");

inline constexpr int kMaxRows = 100;

// Rows 1 to kMaxRows; row 0 is never used so that a row number is an identity and 0 means none.
using CombatantTable = std::array<Combatant, kMaxRows + 1>;
using EventTable = std::array<BattleEvent, kMaxRows + 1>;

}  // namespace vesk
