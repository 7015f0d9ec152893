/*
 * Checks what the players' screen shows of a battle: who acts now, a heading, what comes next and
 * how each visible combatant fares. ComputePlayerView works from a battle and the timeline
 * computed from that same battle, so the tests compute both again after a change. Hidden
 * combatants, events and phase numbers are held back here, by a flag on the combatant or by the
 * preferences, and the tests check that what remains keeps its order.
 */
#include "engine/PlayerView.h"

#include "actions/ListOps.h"
#include "support/Fixture.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

using test::Fixture;

// Full hit points or more are unhurt, more than half is hurt, more than a quarter is badly hurt,
// anything above 0 is near death, and the rest is out. A limit belongs to the worse band: 20 of 40
// is already badly hurt and 10 of 40 near death.
TEST(PlayerView, ConditionBandsFollowTheShareOfHitPointsLeft) {
    struct Case {
        int curHp, optHp;
        Condition want;
    };
    // The last two rows sit on either side of a quarter of 32767: four times 8193 is 32772, just
    // above it, and four times 8191 is 32764, just below. With a full value of 0 there is no share
    // to take, and 3 of 0 counts as unhurt.
    const Case cases[] = {
        {40, 40, Condition::Unhurt},
        {45, 40, Condition::Unhurt},
        {39, 40, Condition::Hurt},
        {21, 40, Condition::Hurt},
        {20, 40, Condition::BadlyHurt},
        {11, 40, Condition::BadlyHurt},
        {10, 40, Condition::NearDeath},
        {1, 40, Condition::NearDeath},
        {0, 40, Condition::Out},
        {-5, 40, Condition::Out},
        {3, 0, Condition::Unhurt},
        {2, 3, Condition::Hurt},
        {1, 3, Condition::BadlyHurt},
        {1, 4, Condition::NearDeath},
        {32767, 32767, Condition::Unhurt},
        {-32768, 32767, Condition::Out},
        {8193, 32767, Condition::BadlyHurt},
        {8191, 32767, Condition::NearDeath},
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

// A battle in phase 112 with Grûk acting in row 1, a hidden Assassin in row 2, a stunned Orc in
// row 3 and one event. The last upkeep was at 100, so the next one is due at 150.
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
        Act(1);
    }
    void Add(const std::string& name, int next, int hp) {
        const int row = AddCombatant(name, hp, 30);
        battle.combatant(row).NextAction = static_cast<std::int16_t>(next);
    }
    // What the battle bar shows: a combatant's row, an event's row below 0, or 0 with its text.
    void Act(int acting, const std::string& text = "") {
        battle.State.Acting_Combatant = acting;
        battle.State.ActionText = text;
    }
    // The timeline is computed on each call, so a test can change the battle or its preferences
    // and simply ask again.
    PlayerView View(std::size_t maxNext = 10) {
        return ComputePlayerView(battle, ComputeTimeline(battle), maxNext);
    }
    // Joins text and phase with "@", so a line whose phase is held back still shows as a text
    // ending in "@".
    std::vector<std::string> Next() {
        std::vector<std::string> texts;
        for (const PlayerLine& line : View().next) texts.push_back(line.text + "@" + line.phase);
        return texts;
    }
};

// The Assassin at 115 and the event at 120 would both come before the Orc at 130. The event
// appears once its preference is set, but the Assassin stays out. The Orc has 5 of 30 hit points,
// less than a quarter, and so is near death.
TEST(PlayerView, LeavesOutHiddenCombatantsAndEventsButKeepsTheOrder) {
    ViewFixture f;
    PlayerView view = f.View();
    EXPECT_EQ(view.now, "Grûk");
    EXPECT_TRUE(view.nowIsCombatant);
    EXPECT_EQ(view.heading, "Round 3 \u00B7 Phase 112");
    EXPECT_EQ(view.round, 3);
    EXPECT_EQ(f.Next(), (std::vector<std::string>{"Orc@130", "Upkeep@150"}));
    f.battle.Prefs.ShowEventsToPlayers = true;
    EXPECT_EQ(f.Next(), (std::vector<std::string>{"The bridge collapses@120", "Orc@130", "Upkeep@150"}));
    // This view was computed before the preference changed; the list of combatants is read from
    // it, and Grûk and the Orc are the two not hidden.
    ASSERT_EQ(view.combatants.size(), 2u);
    EXPECT_EQ(view.combatants[1].text, "Orc");
    EXPECT_EQ(view.combatants[1].condition, Condition::NearDeath);
    EXPECT_TRUE(view.combatants[1].stunned);
    // The upkeep would come second, but the limit of one leaves it out.
    EXPECT_EQ(f.View(1).next.size(), 1u);
}

// The players read words where the game master keeps something from them, never a name or text.
TEST(PlayerView, SaysInWordsThatSomeoneHiddenActsOrSomethingUnshownHappens) {
    struct Case {
        int acting;
        bool showEvents;
        const char* now;
        bool nowIsCombatant;
    };
    // Showing events does not uncover a hidden combatant: row 2 still reads "Someone acts". An
    // acting value of -1 means event row 1, whose text is shown only with the preference on.
    const Case cases[] = {
        {2, true, "Someone acts", false},
        {-1, false, "Something happens", false},
        {-1, true, "The bridge collapses", false},
        {3, false, "Orc", true},
    };
    for (const Case& c : cases) {
        ViewFixture f;
        f.Act(c.acting);
        f.battle.Prefs.ShowEventsToPlayers = c.showEvents;
        const PlayerView view = f.View();
        EXPECT_EQ(view.now, c.now) << c.acting;
        EXPECT_EQ(view.nowIsCombatant, c.nowIsCombatant) << c.acting;
    }
}

// Only the numbers go. The lines still stand in phase order, and the heading keeps its round.
TEST(PlayerView, WithoutPhasesKeepsTheOrderAndShowsNoPhaseAnywhere) {
    ViewFixture f;
    f.battle.Prefs.ShowPhasesToPlayers = false;
    f.battle.Prefs.ShowEventsToPlayers = true;
    const PlayerView view = f.View();
    EXPECT_EQ(view.heading, "Round 3");
    EXPECT_EQ(f.Next(), (std::vector<std::string>{"The bridge collapses@", "Orc@", "Upkeep@"}));
}

// A run of upkeeps with nothing between them is one line, worded as the timeline words it.
TEST(PlayerView, ARunOfUpkeepsIsOneLineWithItsSpan) {
    Fixture f;
    f.battle.State.Phase = 180;
    f.battle.State.Last_Bleeding_Phase = 150;
    const int row = f.AddCombatant("Sleepy");
    f.battle.combatant(row).NextAction = 290;
    // An acting value of 0 stands for neither a combatant nor an event; the text beside it says
    // what is happening.
    f.battle.State.Acting_Combatant = 0;
    f.battle.State.ActionText = "Upkeep Phase";
    const PlayerView view = ComputePlayerView(f.battle, ComputeTimeline(f.battle), 5);
    ASSERT_EQ(view.next.size(), 3u);
    EXPECT_EQ(view.next[0], (PlayerLine{"Upkeeps", "200\u2013250"}));
    EXPECT_EQ(view.next[1].text, "Sleepy");
    EXPECT_EQ(view.next[2], (PlayerLine{"Upkeep", "300"}));
}

// A round is 50 phases, so a combatant in phase 1234 acts in round 1234 / 50 + 1 = 25. At a
// multiple of 50 the phase alone does not settle the round: phase 100 is round 2 during the upkeep
// and round 3 once a combatant acts.
TEST(PlayerView, RoundsCountFromOneAndTheUpkeepEndsItsRound) {
    struct Case {
        int phase;
        int acting;
        const char* text;
        int round;
    };
    const Case cases[] = {
        {0, 0, "Combat Initiation Action", 1},
        {49, 1, "", 1},
        {50, 0, "Upkeep Phase", 1},  // the upkeep at 50 is the end of round 1
        {50, 1, "", 2},              // a combatant acting on 50 acts in round 2
        {99, 1, "", 2},
        {100, 0, "Upkeep Phase", 2},
        {100, 1, "", 3},
        {1234, 1, "", 25},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.AddCombatant("Grûk");
        f.battle.State.Phase = c.phase;
        f.battle.State.Acting_Combatant = c.acting;
        f.battle.State.ActionText = c.text;
        const PlayerView view = ComputePlayerView(f.battle, ComputeTimeline(f.battle), 5);
        EXPECT_EQ(view.round, c.round) << c.phase << " " << c.text;
        EXPECT_EQ(view.heading,
                  "Round " + std::to_string(c.round) + " \u00B7 Phase " + std::to_string(c.phase));
    }
    // A battle without combatants or a phase is not running, and its heading says so in place of a
    // round.
    Fixture none;
    const PlayerView view = ComputePlayerView(none.battle, ComputeTimeline(none.battle), 5);
    EXPECT_FALSE(view.running);
    EXPECT_EQ(view.heading, "No battle");
    EXPECT_TRUE(view.now.empty());
}

// Deleting the only combatant while it acts leaves no battle to show; a newcomer brings the battle
// back with no current action until the clock chooses one, as the battle bar shows it.
TEST(PlayerView, AfterTheActingCombatantIsDeletedShowsWhatTheBattleBarShows) {
    Fixture f;
    f.AddCombatant("Lonely");
    f.battle.State.Phase = 37;
    f.battle.State.Acting_Combatant = 1;
    f.battle.State.ActionText = "Lonely";
    f.battle.State.SelectedIndex = 0;
    // The answer is queued before the command runs, so that it is waiting when a question is
    // asked.
    f.screen.askAnswers.push_back(true);
    ASSERT_TRUE(DeleteSelectedCombatant(f.context));
    PlayerView view = ComputePlayerView(f.battle, ComputeTimeline(f.battle), 5);
    EXPECT_FALSE(view.running);
    EXPECT_EQ(view.heading, "No battle");
    EXPECT_EQ(view.now, "");

    // The phase is still 37 after the deletion, so the heading comes back as round 1. The newcomer
    // takes the deleted combatant's row, yet must not be shown as the one acting.
    f.AddCombatant("Newcomer");
    view = ComputePlayerView(f.battle, ComputeTimeline(f.battle), 5);
    EXPECT_EQ(view.heading, "Round 1 \u00B7 Phase 37");
    EXPECT_EQ(view.now, "") << "nobody acts until the clock chooses";
}

}  // namespace
}  // namespace vesk
