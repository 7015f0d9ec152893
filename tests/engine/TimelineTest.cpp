#include "engine/Timeline.h"

#include "engine/Clock.h"
#include "support/Fixture.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace vesk {
namespace {

using test::Fixture;

struct TimelineFixture : Fixture {
    explicit TimelineFixture(int phase) {
        battle.State.Phase = phase;
        battle.Prefs.AutoSave = false;
    }
    int Add(int nextAction, int lostInits = 0, int curHp = 20) {
        const int row = AddCombatant("C" + std::to_string(battle.CombatantCount + 1), curHp, 20);
        battle.combatant(row).NextAction = static_cast<std::int16_t>(nextAction);
        battle.combatant(row).LostInits = static_cast<std::int16_t>(lostInits);
        return row;
    }
};

// "c2@12" a combatant, "e1@30" an event, "u50" an upkeep that runs, "u50-150" a run of them,
// "(u50)" one already run.
std::string Describe(const std::vector<TimelineEntry>& entries) {
    std::ostringstream out;
    for (const TimelineEntry& e : entries) {
        if (out.tellp() > 0) out << ' ';
        switch (e.kind) {
            case TimelineKind::Combatant:
                out << 'c' << e.row << '@' << e.phase;
                break;
            case TimelineKind::Event:
                out << 'e' << e.row << '@' << e.phase;
                break;
            case TimelineKind::Upkeep: {
                std::string text = "u" + std::to_string(e.phase);
                if (e.lastPhase != e.phase) text += "-" + std::to_string(e.lastPhase);
                out << (e.runs ? text : "(" + text + ")");
                break;
            }
        }
    }
    return out.str();
}

TEST(Timeline, FollowsTheClocksRules) {
    struct Case {
        const char* what;
        std::function<void(TimelineFixture&)> build;
        int phase;
        const char* want;
    };
    const std::vector<Case> cases = {
        {"lowest key first, lost initiatives ten later, the out passed over",
         [](TimelineFixture& f) {
             f.Add(12);
             f.Add(12, 1);
             f.Add(7, 0, 0);
         },
         0, "c1@12 c2@22 u50"},
        {"ties go to the lower row", [](TimelineFixture& f) { f.Add(10), f.Add(10), f.Add(9); }, 5,
         "c3@9 c1@10 c2@10 u50"},
        {"the upkeep comes before a later key, and between rounds",
         [](TimelineFixture& f) {
             f.Add(57);
             f.Add(160);
         },
         40, "u50 c1@57 u100-150 c2@160 u200"},
        {"a key on the boundary acts there, the upkeep running with it",
         [](TimelineFixture& f) { f.Add(50); }, 45, "u50 c1@50 u100"},
        {"events of one phase: the higher row first, and before a combatant of that phase",
         [](TimelineFixture& f) {
             f.Add(35);
             f.Add(30);
             f.AddEvent(30, "a");
             f.AddEvent(30, "b");
             f.AddEvent(40, "c");
         },
         0, "e2@30 e1@30 c2@30 c1@35 e3@40 u50"},
        {"an overdue event comes at once and takes the clock back",
         [](TimelineFixture& f) {
             f.Add(70);
             f.AddEvent(20, "late");
             f.battle.State.Last_Bleeding_Phase = 50;
         },
         60, "e1@20 (u50) c1@70 u100"},
        {"the interrupter comes first, then nobody twice",
         [](TimelineFixture& f) {
             f.Add(12);
             f.Add(30);
             f.battle.State.Interrupter = 2;
         },
         10, "c2@30 c1@12 u50"},
        {"an upkeep before the interrupter uses up its turn",
         [](TimelineFixture& f) {
             f.Add(60);
             f.Add(55);
             f.battle.State.Interrupter = 1;
         },
         40, "u50 c2@55 c1@60 u100"},
        {"nobody conscious: events and the upkeep",
         [](TimelineFixture& f) {
             f.Add(10, 0, 0);
             f.AddEvent(70, "x");
         },
         0, "u50 e1@70 u100"},
        {"an empty battle is no battle, as the battle bar shows it", [](TimelineFixture&) {}, 120, ""},
        {"events alone still have the upkeeps between them", [](TimelineFixture& f) { f.AddEvent(160, "x"); },
         120, "u150 e1@160 u200"},
        {"a key below zero is shown at phase 0", [](TimelineFixture& f) { f.Add(-7); }, 0, "c1@0 u50"},
    };
    for (const Case& c : cases) {
        TimelineFixture f(c.phase);
        c.build(f);
        EXPECT_EQ(Describe(ComputeTimeline(f.battle).coming), c.want) << c.what;
    }
}

TEST(Timeline, MarksWhatTheGameMasterMustKnowAndTheOneActingNow) {
    TimelineFixture f(12);
    const int saver = f.Add(12);
    f.battle.combatant(saver).Saves = 2;
    const int slow = f.Add(15, 1);
    const int stunned = f.Add(30);
    f.battle.combatant(stunned).StunNoParries = 1;
    const int parrying = f.Add(31);
    f.battle.combatant(parrying).MustParry = "-20 1,";
    const int out = f.Add(20, 0, -3);
    f.battle.State.Acting_Combatant = slow;

    const Timeline t = ComputeTimeline(f.battle);
    ASSERT_EQ(Describe(t.coming), "c1@12 c2@25 c3@30 c4@31 u50");
    EXPECT_TRUE(t.coming[0].savedActions);
    EXPECT_TRUE(t.coming[1].lostInitiative);
    EXPECT_TRUE(t.coming[2].stunned);
    EXPECT_TRUE(t.coming[3].mustParry);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(t.coming[i].savedActions + t.coming[i].lostInitiative + t.coming[i].stunned +
                      t.coming[i].mustParry,
                  1)
            << i;
    EXPECT_EQ(t.out, std::vector<int>{out});
    EXPECT_EQ(t.now, TimelineNow::Combatant);
    EXPECT_EQ(t.nowIndex, 1);

    f.battle.State.Acting_Combatant = 0;
    f.battle.State.ActionText = "Upkeep Phase";
    f.battle.State.Phase = 50;
    EXPECT_EQ(ComputeTimeline(f.battle).now, TimelineNow::Upkeep);
    EXPECT_EQ(ComputeTimeline(f.battle).nowIndex, -1);
    f.battle.State.Phase = 0;
    f.battle.State.ActionText = "Combat Initiation Action";
    EXPECT_EQ(ComputeTimeline(f.battle).now, TimelineNow::Initiation);
    f.battle.State.ActionText.clear();
    EXPECT_EQ(ComputeTimeline(f.battle).now, TimelineNow::Nobody)
        << "the actor deleted, nothing chosen since";
    f.battle.State.Phase = -1;
    EXPECT_EQ(ComputeTimeline(f.battle).now, TimelineNow::NoBattle);
    EXPECT_TRUE(ComputeTimeline(f.battle).coming.empty());
}

// What the real clock brings forward, step after step, when everything is pushed far beyond the
// horizon as soon as it comes up; in the timeline's notation.
std::vector<TimelineEntry> PlayClock(Fixture& f, std::size_t wanted) {
    constexpr std::int16_t kBeyond = 1000;  // past every phase the random battles use
    std::vector<TimelineEntry> seen;
    std::size_t actors = 0;
    const std::size_t total =
        static_cast<std::size_t>(f.battle.EventCount) +
        static_cast<std::size_t>(std::count_if(f.battle.Combatants.begin() + 1,
                                               f.battle.Combatants.begin() + 1 + f.battle.CombatantCount,
                                               [](const Combatant& c) { return c.CurHp > 0; }));
    for (int step = 0; seen.size() < wanted + 2 && step < 2000; ++step) {
        const int upkeepBefore = f.battle.State.Last_Bleeding_Phase;
        AdvanceClock(f.context);
        const BattleState& s = f.battle.State;
        TimelineEntry entry;
        entry.phase = entry.lastPhase = s.Phase;
        const bool ran = s.Last_Bleeding_Phase != upkeepBefore;
        auto addUpkeep = [&](bool runs) {
            if (!seen.empty() && seen.back().kind == TimelineKind::Upkeep && seen.back().runs == runs) {
                seen.back().lastPhase = s.Phase;
            } else {
                TimelineEntry u = entry;
                u.runs = runs;
                seen.push_back(u);
            }
        };
        if (ran || s.Acting_Combatant == 0) addUpkeep(ran);
        if (s.Acting_Combatant > 0) {
            Combatant& c = f.battle.combatant(s.Acting_Combatant);
            TimelineEntry e = entry;
            e.kind = TimelineKind::Combatant;
            e.row = s.Acting_Combatant;
            e.savedActions = c.Saves > 0;
            e.lostInitiative = c.LostInits > 0;
            e.stunned = c.Stuns > 0 || c.StunNoParries > 0;
            e.mustParry = !c.MustParry.empty();
            seen.push_back(e);
            c.NextAction = kBeyond;
            ++actors;
        } else if (s.Acting_Combatant < 0) {
            TimelineEntry e = entry;
            e.kind = TimelineKind::Event;
            e.row = -s.Acting_Combatant;
            seen.push_back(e);
            f.battle.event(e.row).Phase = kBeyond;
            ++actors;
        }
        // Once everyone has come up, the first upkeep after them closes the comparison.
        if (actors == total && !seen.empty() && seen.back().kind == TimelineKind::Upkeep) break;
    }
    return seen;
}

// Random battles that the upkeep cannot change: nobody bleeds or heals, so the order holds.
void RandomBattle(Fixture& f, std::mt19937& random) {
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    BattleState& s = f.battle.State;
    s.Phase = pick(0, 4) == 0 ? 50 * pick(0, 3) : pick(0, 180);
    s.Last_Bleeding_Phase = 50 * (s.Phase / 50) - (pick(0, 3) == 0 ? 50 : 0);
    s.Interrupter = 0;
    const int combatants = pick(0, 12);
    for (int i = 0; i < combatants; ++i) {
        const int row = f.AddCombatant("C" + std::to_string(i + 1), pick(0, 5) == 0 ? pick(-5, 0) : 20, 20);
        Combatant& c = f.battle.combatant(row);
        // A narrow spread of phases makes ties common.
        c.NextAction = static_cast<std::int16_t>(s.Phase + pick(-15, 130) / (pick(0, 1) == 0 ? 5 : 1));
        c.LostInits = static_cast<std::int16_t>(pick(0, 3) == 0 ? pick(1, 2) : 0);
        c.Saves = static_cast<std::int16_t>(pick(0, 3));
        c.Stuns = static_cast<std::int16_t>(pick(0, 4) == 0);
        c.Delay = static_cast<std::int16_t>(pick(0, 30));
        if (pick(0, 4) == 0) c.MustParry = "-10 2,";
    }
    const int events = pick(0, 6);
    for (int i = 0; i < events; ++i)
        f.AddEvent(s.Phase + pick(-20, 120) / (pick(0, 1) == 0 ? 10 : 1), "E" + std::to_string(i + 1));
    if (combatants > 0 && pick(0, 3) == 0) s.Interrupter = static_cast<std::int16_t>(pick(1, combatants));
    s.Acting_Combatant = combatants > 0 ? pick(0, combatants) : 0;
}

TEST(Timeline, IsTheOrderInWhichTheClockBringsEverythingForward) {
    std::mt19937 random(20261222);
    for (int round = 0; round < 600; ++round) {
        Fixture f;
        f.battle.Prefs.AutoSave = false;
        RandomBattle(f, random);
        for (int i = 0; i < 4000; ++i) f.dice.Add(std::uniform_int_distribution<int>(1, 100)(random));
        const Timeline timeline = ComputeTimeline(f.battle);
        const std::string battle = "round " + std::to_string(round);
        if (f.battle.CombatantCount == 0 && f.battle.EventCount == 0) {
            EXPECT_EQ(timeline.now, TimelineNow::NoBattle) << battle;
            EXPECT_TRUE(timeline.coming.empty()) << battle;
            continue;
        }
        ASSERT_FALSE(timeline.coming.empty()) << battle;

        const std::vector<TimelineEntry> clock = PlayClock(f, timeline.coming.size());
        ASSERT_EQ(Describe(clock), Describe(timeline.coming)) << battle;
        EXPECT_EQ(clock, timeline.coming) << battle;
    }
}

}  // namespace
}  // namespace vesk
