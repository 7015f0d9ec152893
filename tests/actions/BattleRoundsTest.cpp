/*
 * Plays a four-combatant battle from its start through the upkeeps at phases 50 and 100, driven by
 * a table of steps. For each step the loop sets the preferences, the WS box, the prompt answer and
 * the dice, runs one command, and checks where the clock stopped and what the action bar shows.
 * All steps share one battle, so a wrong phase in one row upsets the rows after it. At the end the
 * combatants' records, the notices and the whole log are compared.
 */
#include "actions/CommandStates.h"
#include "actions/TakeSaveNothing.h"
#include "engine/Log.h"
#include "support/Fixture.h"
#include "support/LogRtf.h"
#include "support/Rolls.h"

#include <gtest/gtest.h>

#include <optional>

namespace vesk {
namespace {

using test::Fixture;
using test::InitiativeFor;

// Two rounds of a small battle played through Take, Save and Nothing, with every roll scripted.
// Aragorn acts freely; the Orc starts stunned and bleeds; the Troll starts out and comes to in the
// first upkeep; the Goblin starts with a lost initiative and bleeds out in the first upkeep.
TEST(BattleRounds, TwoRoundsOfActionsEventsAndUpkeeps) {
    Fixture f;
    f.battle.Prefs.AutoSave = false;

    // The four local records are copied into the battle below. After the steps they are edited
    // into the expected final state, so a field not edited there is expected to be unchanged.
    Combatant aragorn;
    aragorn.Name = "Aragorn";
    aragorn.CurHp = aragorn.OptHp = 40;
    aragorn.Delay = 5;
    aragorn.WS = 5;
    aragorn.NextAction = 3;

    Combatant orc;
    orc.Name = "Orc";
    orc.CurHp = 12;
    orc.OptHp = 30;
    orc.Bleed = 4;
    orc.Clot = 50;
    orc.Stuns = 1;
    orc.StunNoParries = 1;
    orc.WS = 6;
    orc.NextAction = 6;

    Combatant troll;
    troll.Name = "Troll";
    troll.CurHp = 0;
    troll.OptHp = 50;
    troll.Heal = 10;
    troll.Delay = 20;
    troll.Stuns = 2;
    // The Troll's stuns and its parry duty run out while it is still unconscious: when it first
    // acts, at phase 55, its status shows only a penalty.
    troll.MustParry = "-20 2,";
    troll.NextAction = 2;

    Combatant goblin;
    goblin.Name = "Goblin";
    goblin.CurHp = 3;
    goblin.OptHp = 10;
    goblin.Bleed = 3;
    goblin.Delay = 20;
    // The lost initiative costs the Goblin 10 phases without a roll: due at 8, it first acts at
    // 18.
    goblin.LostInits = 1;
    goblin.NextAction = 8;

    // The count is raised before it is used as an index, so Aragorn becomes number 1, which is the
    // number the steps use for him.
    for (const Combatant* c : {&aragorn, &orc, &troll, &goblin})
        f.battle.combatant(++f.battle.CombatantCount) = *c;
    f.AddEvent(20, "The bridge collapses");

    // The battle just begun: phase 0 with the initiation action standing.
    f.battle.State.Phase = 0;
    f.battle.State.Next_AutoSave = 10;
    f.battle.State.Acting_Combatant = 0;
    f.battle.State.ActionText = "Combat Initiation Action";
    StartBattleLog(f.context);

    enum Command { kTake, kSave, kNothing };
    struct Step {
        Command command;
        std::vector<int> rolls;            // percentile rolls the step uses
        // An empty answer to a prompt that is asked stands for a dismissed prompt, and the log
        // then says "took an action".
        std::optional<std::string> typed;  // answer to the action prompt, when it is asked
        bool asked = false;                // whether the prompt is expected
        const char* ws = nullptr;          // what the game master types into the WS box
        // The change lasts until another step sets it again: the prompt goes off for the Orc's
        // action at 37 and comes back for its action at 51.
        std::optional<bool> prompt;        // the prompt preference changed before the step
        // For acting, 0 is the upkeep and -1 an event; positive values are combatant numbers.
        int phase, acting;                 // where the clock stands afterwards
        const char* label;
        const char* wsBox;
        const char* status;
    };
    const auto I = InitiativeFor;
    // Take reschedules to the phase plus WS, Delay and initiative: Aragorn at 3 gets 3 + 5 + 5 + 4
    // = 17. The actor's roll comes first in a row. A second initiative roll belongs to an
    // unconscious combatant the clock passes, who is moved on by 10 plus the roll: the Troll goes
    // from 17 to 29 with a 2. The plain numbers 77, 40 and 50, 50 are used up by the upkeeps.
    const std::vector<Step> steps = {
        {kTake, {I(5)}, {}, false, nullptr, {}, 3, 1, "Aragorn", "5", ""},  // the Troll is pushed on to 17
        {kTake, {I(4)}, "draws his sword", true, nullptr, {}, 6, 2, "Orc", "0", "stunned/no-parry"},
        {kTake, {I(3)}, {}, false, nullptr, {}, 9, 2, "Orc", "0", "stunned"},
        {kNothing, {I(7)}, {}, false, nullptr, {}, 16, 2, "Orc", "6", "action is at -20"},
        {kTake, {I(5)}, std::nullopt, true, nullptr, {}, 17, 1, "Aragorn", "5", ""},  // wins the tie with the
                                                                                      // Troll
        {kSave, {I(1), I(2)}, {}, false, nullptr, {}, 18, 4, "Goblin", "0", "action is at -20"},
        {kNothing, {I(3)}, {}, false, nullptr, {}, 20, -1, "The bridge collapses", "0", ""},
        {kTake, {}, {}, false, nullptr, {}, 21, 4, "Goblin", "0", "action is at -20"},
        {kTake, {I(6)}, "flees", true, "4", {}, 23, 1, "Aragorn", "5", ""},
        {kTake, {I(2)}, "slashes the Orc", true, nullptr, {}, 27, 2, "Orc", "6", "action is at -20"},
        {kTake, {I(4), I(5)}, "bites", true, nullptr, {}, 35, 1, "Aragorn", "5", ""},
        {kTake, {I(3)}, std::nullopt, true, nullptr, {}, 37, 2, "Orc", "6", "action is at -20"},
        {kTake, {I(8), I(1)}, {}, false, nullptr, false, 48, 1, "Aragorn", "5", ""},
        {kNothing, {I(9), 77, 40}, {}, false, nullptr, {}, 50, 0, "Upkeep Phase", "0", ""},
        {kTake, {}, {}, false, nullptr, {}, 51, 2, "Orc", "6", "action is at -20"},
        {kTake, {I(2), I(4)}, "misses", true, nullptr, true, 52, 1, "Aragorn", "5", ""},
        {kTake, {I(1)}, "kicks the Troll", true, nullptr, {}, 55, 3, "Troll", "0", "action is at -30"},
        {kTake, {I(3)}, "roars", true, "10", {}, 59, 2, "Orc", "6", "action is at -20"},
        {kTake, {I(7)}, "bites again", true, nullptr, {}, 63, 1, "Aragorn", "5", ""},
        {kTake, {I(8), I(2)}, "thrusts", true, nullptr, {}, 72, 2, "Orc", "6", "action is at -20"},
        {kSave, {I(6), I(1)}, {}, false, nullptr, {}, 78, 2, "Orc", "6", "action is at -20"},
        {kTake, {I(9)}, "bites", true, nullptr, {}, 81, 1, "Aragorn", "5", ""},
        {kTake, {I(4)}, "parries", true, nullptr, {}, 88, 3, "Troll", "10", "action is at -30"},
        {kTake, {I(5), I(3)}, "smashes", true, nullptr, {}, 93, 2, "Orc", "6", "action is at -20"},
        {kTake, {I(2)}, "bites", true, nullptr, {}, 95, 1, "Aragorn", "5", ""},
        {kTake, {I(1), 50, 50}, "strikes", true, nullptr, {}, 100, 0, "Upkeep Phase", "0", ""},
        {kTake, {}, {}, false, nullptr, {}, 101, 2, "Orc", "6", "action is at -30"},
    };

    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE("step " + std::to_string(i + 1));
        if (step.prompt) f.battle.Prefs.PromptForLogActions = *step.prompt;
        if (step.ws) f.battle.State.WsText = step.ws;
        // Queued only when a prompt is expected, so that the check for an empty queue below holds
        // for steps that ask nothing.
        if (step.asked) f.screen.inputAnswers.push_back(step.typed);
        for (int roll : step.rolls) f.dice.Add(roll);
        // The recorded calls pile up over the whole battle, so each step compares against the
        // count taken just before its command.
        const std::size_t prompts = f.screen.CallsOf("InputBox").size();

        switch (step.command) {
            case kTake:
                Take(f.context);
                break;
            case kSave:
                SaveAction(f.context);
                break;
            case kNothing:
                Nothing(f.context);
                break;
        }

        // Checked after each step, so a roll that was not used is reported at the step where it
        // happened and cannot slip into the next one.
        EXPECT_EQ(f.dice.Remaining(), 0u);
        EXPECT_EQ(f.screen.CallsOf("InputBox").size(), prompts + (step.asked ? 1 : 0));
        EXPECT_TRUE(f.screen.inputAnswers.empty());
        EXPECT_EQ(f.battle.State.Phase, step.phase);
        EXPECT_EQ(f.battle.State.Acting_Combatant, step.acting);
        EXPECT_EQ(f.battle.State.ActionText, step.label);
        EXPECT_EQ(f.battle.State.WsText, step.wsBox);
        EXPECT_EQ(ComputeBattleBarTexts(f.battle).status, step.status);
        // Events and upkeeps have no row to select. The selection counts from 0, the combatants
        // from 1.
        if (step.acting > 0) {
            EXPECT_EQ(f.battle.State.SelectedIndex, step.acting - 1);
        }
    }

    // His last Take was at 95, with WS 5, Delay 5 and an initiative of 1.
    aragorn.NextAction = 106;
    aragorn.Saves = 1;

    // Bleeding takes 4 Hp in the first upkeep and 2 in the second, 12 - 4 - 2 = 6, as clotting
    // brings the bleeding from 4 to 2 and then to 1.
    orc.CurHp = 6;
    orc.Bleed = 1;
    orc.Stuns = 0;
    orc.StunNoParries = 0;
    orc.Saves = 1;
    orc.NextAction = 101;

    // Two upkeeps heal 5 Hp each. The first one wakes the Troll, which is why it acts at 55 and is
    // not moved on again.
    troll.CurHp = 10;
    troll.Stuns = 0;
    troll.MustParry = "";
    troll.WS = 10;
    troll.NextAction = 123;

    // Loses 3 Hp in each upkeep, from 3 to 0 and then to -3. It is already out at 0, so the second
    // upkeep brings no new notice.
    goblin.CurHp = -3;
    goblin.LostInits = 0;
    goblin.WS = 4;
    // Reached without acting: unconscious from phase 50 on, the Goblin is moved from 51 to 65, 77,
    // 88 and 101.
    goblin.NextAction = 101;

    EXPECT_EQ(f.battle.combatant(1), aragorn);
    EXPECT_EQ(f.battle.combatant(2), orc);
    EXPECT_EQ(f.battle.combatant(3), troll);
    EXPECT_EQ(f.battle.combatant(4), goblin);
    // The bridge event is gone from the list once it has been played at phase 20.
    EXPECT_EQ(f.battle.EventCount, 0);
    EXPECT_EQ(f.battle.State.Last_Bleeding_Phase, 100);
    EXPECT_EQ(f.screen.CallsOf("Notice"),
              (std::vector<std::string>{"Notice: Troll is now conscious. [VESK]",
                                        "Notice: Goblin is now unconscious. [VESK]"}));

    // The phase is the one at which the action was taken, not the one the clock moved on to, so it
    // matches the phase of the step before.
    const auto entry = [](int phase, const std::string& body) {
        return test::LogEntryStart(phase) + body + "\\par ";
    };
    // Upkeep details carry no phase of their own; they are indented under the upkeep's entry.
    const auto detail = [](const std::string& body) { return "  " + body + "\\par "; };
    const std::string log =
        test::LogBold("Battle begun!") + "\\par " + entry(3, "Aragorn draws his sword.") +
        entry(6, "Orc took a stun/no-parry action.") + entry(9, "Orc did nothing on a stun action.") +
        entry(16, "Orc took an action.") + entry(17, "Aragorn saved an action.") +
        entry(18, "Goblin did nothing.") + entry(20, "The bridge collapses.") + entry(21, "Goblin flees.") +
        entry(23, "Aragorn slashes the Orc.") + entry(27, "Orc bites.") +
        entry(35, "Aragorn took an action.") + entry(37, "Orc took an action.") +
        entry(48, "Aragorn did nothing.") + entry(50, "Upkeep phase.") +
        detail("Orc bled 4 Hp, clotted 2 Hp/rnd.") + detail("Troll healed 5 Hp.") +
        detail("Troll is now conscious.") + detail("Goblin bled 3 Hp.") +
        detail("Goblin is now unconscious.") + entry(51, "Orc misses.") +
        entry(52, "Aragorn kicks the Troll.") + entry(55, "Troll roars.") + entry(59, "Orc bites again.") +
        entry(63, "Aragorn thrusts.") + entry(72, "Orc saved an action.") + entry(78, "Orc bites.") +
        entry(81, "Aragorn parries.") + entry(88, "Troll smashes.") + entry(93, "Orc bites.") +
        entry(95, "Aragorn strikes.") + entry(100, "Upkeep phase.") +
        detail("Orc bled 2 Hp, clotted 1 Hp/rnd.") + detail("Troll healed 5 Hp.") +
        detail("Goblin bled 3 Hp.");
    // One comparison of the whole text also catches extra entries and entries out of order, for
    // instance one for the initiation action, which logs nothing when it is taken.
    EXPECT_EQ(f.battle.State.LogText.Text(), log);
}

}  // namespace
}  // namespace vesk
