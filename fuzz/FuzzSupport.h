#pragma once

// What the fuzz targets share: the checks that must hold after any input, and a way to cut the
// input into the texts a person would type.
#include "engine/Battle.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::fuzz {

inline void Require(bool condition) {
    if (!condition) std::abort();
}

// Counts within the tables, references into them, rows above the counts empty, a sane phase.
inline void RequireConsistent(const Battle& battle) {
    Require(battle.CombatantCount >= 0 && battle.CombatantCount <= kMaxRows);
    Require(battle.EventCount >= 0 && battle.EventCount <= kMaxRows);
    for (int row = 1; row <= battle.CombatantCount; ++row) {
        const Combatant& c = battle.combatant(row);
        Require(c.ParryAt >= 0 && c.ParryAt <= battle.CombatantCount);
        Require(c.LastDefender >= 0 && c.LastDefender <= battle.CombatantCount);
    }
    for (int row = battle.CombatantCount + 1; row <= kMaxRows; ++row) {
        Combatant empty;
        empty.AT = battle.combatant(row).AT;
        Require(battle.combatant(row) == empty);
    }
    for (int row = battle.EventCount + 1; row <= kMaxRows; ++row) Require(battle.event(row) == BattleEvent{});
    Require(battle.State.Phase >= -1);
}

// The input cut at line feeds; asking past the last piece starts again at the first.
class Pieces {
public:
    explicit Pieces(std::string_view bytes) {
        for (std::size_t start = 0;;) {
            const std::size_t end = bytes.find('\n', start);
            pieces_.emplace_back(bytes.substr(start, end == std::string_view::npos ? end : end - start));
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
    }
    const std::string& Next() { return pieces_[next_++ % pieces_.size()]; }
    // A small number taken from the next piece, for choices such as a list position.
    int Choice(int count) {
        const std::string& piece = Next();
        return count <= 0 || piece.empty() ? 0 : static_cast<unsigned char>(piece[0]) % count;
    }

private:
    std::vector<std::string> pieces_;
    std::size_t next_ = 0;
};

}  // namespace vesk::fuzz
