#include "engine/Timeline.h"

#include "engine/Clock.h"
#include "support/Fixture.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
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

// What an upkeep does to a combatant's consciousness: "f50" falls at 50, "?f50" may fall at 50,
// "t50" comes to at 50, "?t50" may come to, "t50/100" may at 50 and surely by 100.
std::string Describe(const ConsciousnessChange& change) {
    std::string text;
    switch (change.change) {
        case Consciousness::Unchanged:
            return text;
        case Consciousness::FallsUnconscious:
        case Consciousness::MayFallUnconscious:
            text = "f";
            break;
        case Consciousness::ComesTo:
        case Consciousness::MayComeTo:
            text = "t";
            break;
    }
    const bool may =
        change.change == Consciousness::MayFallUnconscious || change.change == Consciousness::MayComeTo;
    text = (may ? "?" : "") + text + std::to_string(change.from);
    if (change.by != 0 && change.by != change.from) text += "/" + std::to_string(change.by);
    return text;
}

// "c2@12" a combatant, "e1@30" an event, "u50" an upkeep that runs, "u50-150" a run of them,
// "(u50)" one already run; a combatant's consciousness after the upkeeps in brackets.
std::string Describe(const std::vector<TimelineEntry>& entries) {
    std::ostringstream out;
    for (const TimelineEntry& e : entries) {
        if (out.tellp() > 0) out << ' ';
        switch (e.kind) {
            case TimelineKind::Combatant:
                out << 'c' << e.row << '@' << e.phase;
                if (e.consciousness.change != Consciousness::Unchanged)
                    out << '[' << Describe(e.consciousness) << ']';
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
    EXPECT_EQ(t.out, (std::vector<TimelineOut>{{out, {}, false}}));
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

std::string DescribeOut(const Timeline& timeline) {
    std::string text;
    for (const TimelineOut& out : timeline.out) {
        if (!text.empty()) text += ' ';
        text += "c" + std::to_string(out.row);
        if (out.change.change != Consciousness::Unchanged) text += "[" + Describe(out.change) + "]";
        if (out.placeUnknown) text += "?";
    }
    return text;
}

// The upkeep's bleeding and healing on the way: the order is still the clock's.
TEST(Timeline, FollowsWhatTheUpkeepsDoToConsciousness) {
    struct Case {
        const char* what;
        std::function<void(TimelineFixture&)> build;
        const char* coming;
        const char* out;
    };
    // Row 1 is the wounded one; the Orc, conscious and whole, acts at 70.
    auto wounded = [](TimelineFixture& f, int next, int hp, int bleed, int heal) -> Combatant& {
        Combatant& c = f.battle.combatant(f.Add(next, 0, hp));
        c.Bleed = static_cast<std::int16_t>(bleed);
        c.Heal = static_cast<std::int16_t>(heal);
        return c;
    };
    const std::vector<Case> cases = {
        {"one who surely falls is passed over after the upkeep",
         [&](TimelineFixture& f) {
             wounded(f, 60, 3, 5, 0);
             f.Add(70);
         },
         "u50 c2@70 u100", "c1[f50]"},
        {"one who acts before the upkeep acts, and is out after it",
         [&](TimelineFixture& f) {
             wounded(f, 48, 3, 5, 0);
             f.Add(70);
         },
         "c1@48 u50 c2@70 u100", "c1[f50]"},
        {"one who surely comes to acts where the clock brings him",
         [&](TimelineFixture& f) {
             wounded(f, 85, 0, 0, 10);
             f.Add(70);
         },
         "u50 c2@70 c1@85[t50] u100", ""},
        {"one the clock pushes on while out comes to where nobody can tell",
         [&](TimelineFixture& f) {
             wounded(f, 55, 0, 0, 10);
             f.Add(70);
         },
         "u50 c2@70 u100", "c1[t50]?"},
        {"one who only may fall is listed where he acts if conscious",
         [&](TimelineFixture& f) {
             wounded(f, 60, 2, 3, 5);
             f.Add(70);
         },
         "u50 c1@60[?f50] c2@70 u100", "c1[f50/100]"},
        {"with nobody conscious nobody is pushed on, and one who comes to acts at once",
         [&](TimelineFixture& f) { wounded(f, 30, 0, 0, 10); }, "u50 c1@30[t50] (u50)", ""},
        {"with nobody surely conscious, one who only may come to waits for an upkeep nobody knows",
         [&](TimelineFixture& f) { wounded(f, 30, 0, 0, 3); }, "u50", "c1[?t50]?"},
        {"the bleeding goes on round after round",
         [&](TimelineFixture& f) {
             wounded(f, 160, 5, 2, 0);
             f.Add(70);
         },
         "u50 c2@70 u100-150", "c1[f150]"},
    };
    for (const Case& c : cases) {
        TimelineFixture f(45);
        c.build(f);
        const Timeline timeline = ComputeTimeline(f.battle);
        EXPECT_EQ(Describe(timeline.coming), c.coming) << c.what;
        EXPECT_EQ(DescribeOut(timeline), c.out) << c.what;
    }
}

// What the real clock brings forward, step after step, up to the upkeep where the timeline ends,
// when everyone is pushed far beyond it as soon as it comes up; in the timeline's notation,
// without the marks the clock cannot know.
std::vector<TimelineEntry> PlayClock(Fixture& f, const std::vector<TimelineEntry>& timeline) {
    constexpr std::int16_t kBeyond = 1000;  // past every phase the random battles use
    // The last upkeep, and how often the timeline shows it (the clock may come back to it).
    const TimelineEntry& last = timeline.back();
    const auto times = std::count_if(timeline.begin(), timeline.end(), [&](const TimelineEntry& e) {
        return e.kind == TimelineKind::Upkeep && e.lastPhase >= last.lastPhase && e.runs == last.runs;
    });
    long shown = 0;
    std::vector<TimelineEntry> seen;
    for (int step = 0; step < 3000; ++step) {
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
        } else if (s.Acting_Combatant < 0) {
            TimelineEntry e = entry;
            e.kind = TimelineKind::Event;
            e.row = -s.Acting_Combatant;
            seen.push_back(e);
            f.battle.event(e.row).Phase = kBeyond;
        }
        // The upkeep where the timeline ends, with whatever the clock showed beside it.
        if ((ran || s.Acting_Combatant == 0) && s.Phase >= last.lastPhase && ran == last.runs &&
            ++shown == times)
            break;
    }
    return seen;
}

// Random battles, their wounds (when wanted) near 0 hit points so that the upkeeps often change
// who is conscious.
void RandomBattle(Fixture& f, std::mt19937& random, bool wounds) {
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    BattleState& s = f.battle.State;
    s.Phase = pick(0, 4) == 0 ? 50 * pick(0, 3) : pick(0, 180);
    s.Last_Bleeding_Phase = 50 * (s.Phase / 50) - (pick(0, 3) == 0 ? 50 : 0);
    s.Interrupter = 0;
    const int combatants = pick(0, 12);
    for (int i = 0; i < combatants; ++i) {
        const int hp = wounds ? pick(-4, 10) : (pick(0, 5) == 0 ? pick(-5, 0) : 20);
        const int row = f.AddCombatant("C" + std::to_string(i + 1), hp, 20);
        Combatant& c = f.battle.combatant(row);
        // A narrow spread of phases makes ties common. (Each roll in a statement of its own, so
        // that every compiler draws them in the same order.)
        const int spread = pick(-15, 130);
        const int narrow = pick(0, 1) == 0 ? 5 : 1;
        c.NextAction = static_cast<std::int16_t>(s.Phase + spread / narrow);
        c.LostInits = static_cast<std::int16_t>(pick(0, 3) == 0 ? pick(1, 2) : 0);
        c.Saves = static_cast<std::int16_t>(pick(0, 3));
        c.Stuns = static_cast<std::int16_t>(pick(0, 4) == 0);
        c.Delay = static_cast<std::int16_t>(pick(0, 30));
        if (pick(0, 4) == 0) c.MustParry = "-10 2,";
        if (wounds) {
            c.Bleed = static_cast<std::int16_t>(pick(0, 2) == 0 ? pick(1, 6) : 0);
            c.Clot = static_cast<std::int16_t>(pick(0, 1) == 0 ? pick(1, 100) : 0);
            c.Heal = static_cast<std::int16_t>(pick(0, 2) == 0 ? pick(1, 60) : 0);
        }
    }
    const int events = pick(0, 6);
    for (int i = 0; i < events; ++i) {
        const int spread = pick(-20, 120);
        const int narrow = pick(0, 1) == 0 ? 10 : 1;
        f.AddEvent(s.Phase + spread / narrow, "E" + std::to_string(i + 1));
    }
    if (combatants > 0 && pick(0, 3) == 0) s.Interrupter = static_cast<std::int16_t>(pick(1, combatants));
    s.Acting_Combatant = combatants > 0 ? pick(0, combatants) : 0;
}

bool MayOnly(const ConsciousnessChange& change) {
    return change.change == Consciousness::MayFallUnconscious || change.change == Consciousness::MayComeTo;
}

// Leaves out the entries of the rows in `gone`, and joins the upkeeps that then meet. An upkeep
// shown again (the clock came back to it) may have come back for an action left out, so every
// upkeep shown again goes too.
std::vector<TimelineEntry> Without(const std::vector<TimelineEntry>& entries, const std::set<int>& gone) {
    std::vector<TimelineEntry> kept;
    int upkeepsShown = 0;
    for (TimelineEntry e : entries) {
        if (e.kind == TimelineKind::Combatant && gone.count(e.row) > 0) continue;
        e.consciousness = {};
        if (e.kind == TimelineKind::Upkeep && !e.runs && e.lastPhase <= upkeepsShown) continue;
        if (e.kind == TimelineKind::Upkeep) upkeepsShown = std::max(upkeepsShown, e.lastPhase);
        const bool afterUpkeep = !kept.empty() && kept.back().kind == TimelineKind::Upkeep;
        if (e.kind == TimelineKind::Upkeep && afterUpkeep && kept.back().runs == e.runs) {
            kept.back().lastPhase = e.lastPhase;
            continue;
        }
        kept.push_back(e);
    }
    return kept;
}

// Over random battles the timeline is what the clock brings forward, every roll of the upkeeps
// played as the dice fall. What the timeline leaves open is left out of the comparison: one who
// only may fall or come to, where the clock did not bring him, and one listed apart because nobody
// can tell where the clock brings him.
TEST(Timeline, IsTheOrderInWhichTheClockBringsEverythingForward) {
    std::mt19937 random(20261222);
    int changed = 0;
    int undecided = 0;
    for (int round = 0; round < 1500; ++round) {
        Fixture f;
        f.battle.Prefs.AutoSave = false;
        RandomBattle(f, random, round % 3 != 0);
        for (int i = 0; i < 6000; ++i) f.dice.Add(std::uniform_int_distribution<int>(1, 100)(random));
        const Timeline timeline = ComputeTimeline(f.battle);
        const std::string battle = "round " + std::to_string(round);
        if (f.battle.CombatantCount == 0 && f.battle.EventCount == 0) {
            EXPECT_EQ(timeline.now, TimelineNow::NoBattle) << battle;
            EXPECT_TRUE(timeline.coming.empty()) << battle;
            continue;
        }
        ASSERT_FALSE(timeline.coming.empty()) << battle;
        ASSERT_EQ(timeline.coming.back().kind, TimelineKind::Upkeep) << battle;

        const std::vector<TimelineEntry> clock = PlayClock(f, timeline.coming);
        std::set<int> unknown;
        for (const TimelineOut& out : timeline.out)
            if (out.placeUnknown) unknown.insert(out.row);
        std::set<int> broughtByTheClock;
        for (const TimelineEntry& e : clock)
            if (e.kind == TimelineKind::Combatant) broughtByTheClock.insert(e.row);
        std::set<int> notBrought = unknown;
        for (const TimelineEntry& e : timeline.coming)
            if (e.kind == TimelineKind::Combatant && MayOnly(e.consciousness) &&
                broughtByTheClock.count(e.row) == 0)
                notBrought.insert(e.row);
        undecided += static_cast<int>(!unknown.empty() || notBrought.size() > unknown.size());
        // One whose phase nobody knows may take the step of an upkeep, and so put off who was to
        // act with it until after it; past that the timeline cannot see.
        const bool tookAnUpkeep = std::any_of(clock.begin(), clock.end(), [&](const TimelineEntry& e) {
            return e.kind == TimelineKind::Combatant && unknown.count(e.row) > 0 && e.phase % 50 == 0;
        });
        if (tookAnUpkeep) continue;
        changed += static_cast<int>(!f.screen.CallsOf("Notice").empty());
        ASSERT_EQ(Describe(Without(clock, unknown)), Describe(Without(timeline.coming, notBrought)))
            << battle;
        EXPECT_EQ(Without(clock, unknown), Without(timeline.coming, notBrought)) << battle;
    }
    // The random battles do test the upkeeps: many change someone's consciousness, some leave
    // the timeline in doubt.
    EXPECT_GT(changed, 300);
    EXPECT_GT(undecided, 30);
    EXPECT_LT(undecided, changed);
}

}  // namespace
}  // namespace vesk
