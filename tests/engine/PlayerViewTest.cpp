#include "engine/PlayerView.h"

#include "support/Fixture.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

using test::Fixture;

TEST(PlayerView, ConditionBandsFollowTheShareOfHitPointsLeft) {
    struct Case {
        int curHp, optHp;
        Condition want;
    };
    const Case cases[] = {
        {40, 40, Condition::Unhurt},    {45, 40, Condition::Unhurt},   {39, 40, Condition::Hurt},
        {21, 40, Condition::Hurt},      {20, 40, Condition::BadlyHurt}, {11, 40, Condition::BadlyHurt},
        {10, 40, Condition::NearDeath}, {1, 40, Condition::NearDeath},  {0, 40, Condition::Out},
        {-5, 40, Condition::Out},       {3, 0, Condition::Unhurt},      {2, 3, Condition::Hurt},
        {1, 3, Condition::BadlyHurt},   {1, 4, Condition::NearDeath},   {32767, 32767, Condition::Unhurt},
        {-32768, 32767, Condition::Out}, {8193, 32767, Condition::BadlyHurt}, {8191, 32767, Condition::NearDeath},
    };
    for (const Case& c : cases) {
        Combatant x;
        x.CurHp = static_cast<std::int16_t>(c.curHp);
        x.OptHp = static_cast<std::int16_t>(c.optHp);
        EXPECT_EQ(ConditionOf(x), c.want) << c.curHp << " of " << c.optHp;
    }
    EXPECT_STREQ(ConditionWord(Condition::BadlyHurt), "Badly hurt");
    EXPECT_STREQ(ConditionWord(Condition::NearDeath), "Near death");
}

struct ViewFixture : Fixture {
    ViewFixture() {
        battle.State.Phase = 112;
        battle.State.Last_Bleeding_Phase = 100;
        Add("Grûk", 112, 30);
        Add("Assassin", 115, 12);
        Add("Orc", 130, 5);
        AddEvent(120, "The bridge collapses");
        battle.combatant(2).HiddenFromPlayers = true;
        battle.combatant(3).Stuns = 1;
    }
    void Add(const std::string& name, int next, int hp) {
        const int row = AddCombatant(name, hp, 30);
        battle.combatant(row).NextAction = static_cast<std::int16_t>(next);
    }
    std::vector<std::string> Next(bool showEvents) {
        std::vector<std::string> texts;
        for (const PlayerLine& line : ComputePlayerView(battle, ComputeTimeline(battle), showEvents, 10).next)
            texts.push_back(line.text + "@" + std::to_string(line.phase));
        return texts;
    }
};

TEST(PlayerView, LeavesOutHiddenCombatantsAndEventsButKeepsTheOrder) {
    ViewFixture f;
    f.battle.State.Acting_Combatant = 1;
    PlayerView view = ComputePlayerView(f.battle, ComputeTimeline(f.battle), false, 10);
    EXPECT_EQ(view.now, "Grûk");
    EXPECT_EQ(view.phase, 112);
    EXPECT_EQ(view.round, 3);
    EXPECT_EQ(f.Next(false), (std::vector<std::string>{"Orc@130", "Upkeep@150"}));
    EXPECT_EQ(f.Next(true), (std::vector<std::string>{"The bridge collapses@120", "Orc@130", "Upkeep@150"}));
    ASSERT_EQ(view.combatants.size(), 2u);
    EXPECT_EQ(view.combatants[1].text, "Orc");
    EXPECT_EQ(view.combatants[1].condition, Condition::NearDeath);
    EXPECT_TRUE(view.combatants[1].stunned);

    // The hidden one acting, and an event due, show as a dash.
    f.battle.State.Acting_Combatant = 2;
    EXPECT_EQ(ComputePlayerView(f.battle, ComputeTimeline(f.battle), true, 10).now, kHiddenFromPlayers);
    f.battle.State.Acting_Combatant = -1;
    EXPECT_EQ(ComputePlayerView(f.battle, ComputeTimeline(f.battle), false, 10).now, kHiddenFromPlayers);
    EXPECT_EQ(ComputePlayerView(f.battle, ComputeTimeline(f.battle), true, 10).now, "The bridge collapses");
    f.battle.State.Acting_Combatant = 0;
    f.battle.State.Phase = 150;
    view = ComputePlayerView(f.battle, ComputeTimeline(f.battle), false, 1);
    EXPECT_EQ(view.now, "Upkeep");
    EXPECT_EQ(view.round, 4);
    EXPECT_EQ(view.next.size(), 1u);
}

TEST(PlayerView, RoundsCountFromOne) {
    Fixture f;
    for (const auto& [phase, round] : {std::pair{0, 1}, {49, 1}, {50, 2}, {99, 2}, {100, 3}, {1234, 25}}) {
        f.battle.State.Phase = phase;
        EXPECT_EQ(ComputePlayerView(f.battle, ComputeTimeline(f.battle), false, 5).round, round) << phase;
    }
    f.battle.State.Phase = -1;
    const PlayerView none = ComputePlayerView(f.battle, ComputeTimeline(f.battle), false, 5);
    EXPECT_FALSE(none.running);
    EXPECT_TRUE(none.now.empty());
}

}  // namespace
}  // namespace vesk
