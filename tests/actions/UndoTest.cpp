#include "actions/Editor.h"
#include "actions/ListOps.h"
#include "actions/Undo.h"
#include "engine/History.h"
#include "support/Fixture.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

TEST(Undo, WsTypedAfterAStepGoesWithIt) {
    test::Fixture f;
    f.AddCombatant("A");
    SelectRow(f.battle, 1);
    f.battle.State.WsText = "0";
    NewCombatant(f.context);
    WriteWsText(f.context, "1");
    WriteFieldText(f.context, EditorField::Delay, "7");
    ASSERT_EQ(f.history.size(), 2u);
    Undo(f.context);
    EXPECT_EQ(f.battle.State.WsText, "1");
    Undo(f.context);
    EXPECT_EQ(f.battle.State.WsText, "0");
}

}  // namespace
}  // namespace vesk
