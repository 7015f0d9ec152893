#include "actions/EffectEditing.h"
#include "support/Fixture.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

TEST(EffectEditing, AddsToTheSelectedCombatantOnly) {
    test::Fixture f;
    f.AddCombatant("A");
    f.AddCombatant("B");
    f.screen.selected = 1;
    EditorAddBonusPenalty(f.context, 3, 10);
    EditorAddBonusPenalty(f.context, 2, 10);
    EditorAddMustParry(f.context, 1, -5);
    EXPECT_EQ(f.battle.combatant(2).BonusPenalty, "10 5,");
    EXPECT_EQ(f.battle.combatant(2).MustParry, "-5 1,");
    EXPECT_EQ(f.battle.combatant(1).BonusPenalty, "");
    EXPECT_EQ(f.screen.combatantControlUpdates, 3);

    f.screen.selected = -1;
    EditorAddBonusPenalty(f.context, 1, 1);
    EXPECT_EQ(f.battle.combatant(1).BonusPenalty, "");
    EXPECT_EQ(f.battle.combatant(2).BonusPenalty, "10 5,");
}

}  // namespace
}  // namespace vesk
