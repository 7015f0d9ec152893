#include "actions/Events.h"
#include "actions/Undo.h"
#include "engine/History.h"
#include "support/Fixture.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

using test::Fixture;

std::vector<std::string> Table(const Battle& battle) {
    std::vector<std::string> rows;
    for (int row = 1; row <= battle.EventCount; ++row)
        rows.push_back(std::to_string(battle.event(row).Phase) + ": " + battle.event(row).Description);
    return rows;
}

struct EventsFixture : Fixture {
    EventsForm form{context};
    EventsFixture() {
        battle.Prefs.AutoSave = false;
        AddEvent(10, "Horn");
        AddEvent(37, "Gate");
        AddEvent(40, "Rain");
        AddEvent(60, "Dawn");
        form.defaultPhase = "37";
        form.Activate();
    }
    // The list must mirror the table after every change.
    void ExpectListIsTable() { EXPECT_EQ(form.Entries(), Table(battle)); }
};

TEST(EventsForm, ActivationSelectsTheFirstEvent) {
    EventsFixture f;
    EXPECT_EQ(f.form.Entries(), (std::vector<std::string>{"10: Horn", "37: Gate", "40: Rain", "60: Dawn"}));
    EXPECT_EQ(f.form.Selected(), 0);
    EXPECT_EQ(f.form.PhaseText(), "10");
    EXPECT_EQ(f.form.DescriptionText(), "Horn");
    EXPECT_TRUE(f.form.DeleteEnabled());
    EXPECT_TRUE(f.form.BoxesEnabled());
    EXPECT_TRUE(f.form.NewEnabled());
}

TEST(EventsForm, WithoutEventsTheBoxesShowTheDefaultAndAreDisabled) {
    Fixture f;
    EventsForm form(f.context);
    form.defaultPhase = "12";
    form.Activate();
    EXPECT_TRUE(form.Entries().empty());
    EXPECT_EQ(form.Selected(), -1);
    EXPECT_EQ(form.PhaseText(), "12");
    EXPECT_EQ(form.DescriptionText(), "");
    EXPECT_FALSE(form.DeleteEnabled());
    EXPECT_FALSE(form.BoxesEnabled());
    form.SetPhase("5");  // nothing selected: no event is touched
    form.SetDescription("x");
    EXPECT_EQ(f.battle.EventCount, 0);
}

TEST(EventsForm, NewTakesTheDefaultPhaseAndItsPlace) {
    EventsFixture f;
    f.form.Select(3);  // the phase box shows 60, not 37

    f.form.New();

    EXPECT_EQ(Table(f.battle),
              (std::vector<std::string>{"10: Horn", "37: ", "37: Gate", "40: Rain", "60: Dawn"}));
    f.ExpectListIsTable();
    EXPECT_EQ(f.form.Selected(), 1);
    EXPECT_EQ(f.form.PhaseText(), "37");
    EXPECT_EQ(f.form.DescriptionText(), "");
}

TEST(EventsForm, NewEventWithNoBattleRunningIsAtPhaseZero) {
    Fixture f;
    f.battle.Prefs.AutoSave = false;
    f.screen.eventsDialog = [](EventsForm& form) { form.New(); };
    EditEvents(f.context);
    ASSERT_EQ(f.battle.EventCount, 1);
    EXPECT_EQ(f.battle.event(1), (BattleEvent{0, ""}));
}

TEST(EventsForm, TypingThePhaseReordersAfterEveryKeystroke) {
    EventsFixture f;
    f.form.New();  // "37: " in front of the Gate
    f.form.SetDescription("Bell");
    EXPECT_EQ(f.form.Entries()[1], "37: Bell");

    struct Step {
        const char* text;
        std::vector<std::string> table;
        int selected;
    };
    const Step steps[] = {
        {"4", {"4: Bell", "10: Horn", "37: Gate", "40: Rain", "60: Dawn"}, 0},
        {"45", {"10: Horn", "37: Gate", "40: Rain", "45: Bell", "60: Dawn"}, 3},
        {"450", {"10: Horn", "37: Gate", "40: Rain", "60: Dawn", "450: Bell"}, 4},
        {"40", {"10: Horn", "37: Gate", "40: Bell", "40: Rain", "60: Dawn"}, 2},
        {"", {"0: Bell", "10: Horn", "37: Gate", "40: Rain", "60: Dawn"}, 0},
    };
    for (const Step& step : steps) {
        f.form.SetPhase(step.text);
        EXPECT_EQ(Table(f.battle), step.table) << step.text;
        EXPECT_EQ(f.form.Selected(), step.selected) << step.text;
        EXPECT_EQ(f.form.DescriptionText(), "Bell");
    }
    // The list shows the box as typed: an emptied box gives an entry that starts with ": ".
    EXPECT_EQ(f.form.Entries()[0], ": Bell");
    EXPECT_EQ(f.form.Entries()[1], "10: Horn");
}

TEST(EventsForm, SelectingAnEventLeavesItsPlace) {
    Fixture f;
    f.AddEvent(40, "Rain");
    f.AddEvent(40, "Wind");
    f.AddEvent(60, "Dawn");
    EventsForm form(f.context);
    form.Activate();
    form.Select(2);
    form.Select(1);  // the phase box changes from 60 to 40; the Wind stays after the Rain
    EXPECT_EQ(Table(f.battle), (std::vector<std::string>{"40: Rain", "40: Wind", "60: Dawn"}));
    EXPECT_EQ(form.Selected(), 1);
    EXPECT_EQ(form.PhaseText(), "40");
    EXPECT_EQ(form.DescriptionText(), "Wind");
}

TEST(EventsForm, DeleteAsksAndSelectsTheNeighbour) {
    EventsFixture f;
    f.form.Select(3);
    f.screen.askAnswers = {false, true, true, true, true};

    f.form.Delete();
    EXPECT_EQ(f.battle.EventCount, 4);
    EXPECT_EQ(f.screen.CallsOf("Ask"),
              std::vector<std::string>{"Ask: Really delete this event? [Confirm Event Deletion]"});

    f.form.Delete();  // the last entry: the new last is selected
    EXPECT_EQ(Table(f.battle), (std::vector<std::string>{"10: Horn", "37: Gate", "40: Rain"}));
    EXPECT_EQ(f.form.Selected(), 2);
    EXPECT_EQ(f.form.DescriptionText(), "Rain");

    f.form.Select(0);
    f.form.Delete();  // the same position is selected again
    EXPECT_EQ(f.form.Selected(), 0);
    EXPECT_EQ(f.form.DescriptionText(), "Gate");
    f.ExpectListIsTable();

    f.form.Delete();
    f.form.Delete();  // the only one: default phase, boxes disabled
    EXPECT_EQ(f.battle.EventCount, 0);
    EXPECT_EQ(f.form.Selected(), -1);
    EXPECT_EQ(f.form.PhaseText(), "37");
    EXPECT_EQ(f.form.DescriptionText(), "");
    EXPECT_FALSE(f.form.DeleteEnabled());
}

TEST(EventsForm, NewIsRefusedWhenTheTableIsFull) {
    Fixture f;
    for (int i = 0; i < kMaxRows; ++i) f.AddEvent(i, "e");
    EventsForm form(f.context);
    form.Activate();
    EXPECT_FALSE(form.NewEnabled());
    form.New();
    EXPECT_EQ(f.battle.EventCount, kMaxRows);
}

TEST(EditEvents, AnEventAddedAtTheCurrentPhaseComesUpAtOnce) {
    Fixture f;
    f.battle.Prefs.AutoSave = false;
    f.battle.Prefs.AutoFetch = false;
    f.AddCombatant("Orc");
    f.battle.combatant(1).NextAction = 37;
    f.battle.State.Phase = 37;
    f.battle.State.Acting_Combatant = 1;
    f.screen.eventsDialog = [](EventsForm& form) {
        EXPECT_EQ(form.defaultPhase, "37");
        form.New();
        form.SetDescription("Trap springs");
    };

    EditEvents(f.context);

    EXPECT_EQ(f.battle.State.Acting_Combatant, -1);
    EXPECT_EQ(f.battle.State.ActionText, "Trap springs");
    // The window shows the edited events and the new action once, after the dialog.
    EXPECT_EQ(f.screen.calls, (std::vector<std::string>{"EventsDialog", "Refresh"}));
}

// Every change in the events dialog is a step of its own, as the card's boxes are: a new event, one
// box typed (its keystrokes join, though the event moves while its phase is typed), a deletion.
TEST(EditEvents, EveryChangeIsAStepOfItsOwn) {
    Fixture f;
    f.battle.Prefs.AutoSave = false;
    f.AddEvent(10, "Horn");
    f.AddEvent(40, "Rain");
    f.screen.eventsDialog = [&f](EventsForm& form) {
        form.New();
        for (const char* text : {"B", "Be", "Bel", "Bell"}) form.SetDescription(text);
        for (const char* text : {"4", "45"}) form.SetPhase(text);
        form.Select(1);
        f.screen.askAnswers = {true};
        form.Delete();
    };
    EditEvents(f.context);
    ASSERT_EQ(f.history.size(), 4u);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < f.history.size(); ++i) names.push_back(StepName(f.history.Describe(i)));
    EXPECT_EQ(names, (std::vector<std::string>{"New Event", "Edit Event Description (Bell)",
                                               "Edit Event Phase (Bell)", "Delete Event (Rain)"}));
    const std::vector<std::vector<std::string>> undone = {
        {"10: Horn", "40: Rain", "45: Bell"},
        {"0: Bell", "10: Horn", "40: Rain"},
        {"0: ", "10: Horn", "40: Rain"},
        {"10: Horn", "40: Rain"},
    };
    for (const std::vector<std::string>& table : undone) {
        Undo(f.context);
        EXPECT_EQ(Table(f.battle), table);
    }
    for (auto table = undone.rbegin() + 1; table != undone.rend(); ++table) {
        Redo(f.context);
        EXPECT_EQ(Table(f.battle), *table);
    }
    Redo(f.context);
    EXPECT_EQ(Table(f.battle), (std::vector<std::string>{"10: Horn", "45: Bell"}));
}

// What the clock does once the dialog closes joins the dialog's last change: undone, the event
// that came due goes with the change that brought it.
TEST(EditEvents, TheClockAfterTheDialogJoinsItsLastChange) {
    Fixture f;
    f.battle.Prefs.AutoSave = false;
    f.battle.Prefs.AutoFetch = false;
    f.AddCombatant("Orc");
    f.battle.combatant(1).NextAction = 37;
    f.battle.State.Phase = 37;
    f.battle.State.Acting_Combatant = 1;
    f.battle.State.ActionText = "Orc";
    f.screen.eventsDialog = [](EventsForm& form) {
        form.New();
        form.SetDescription("Trap springs");
    };
    EditEvents(f.context);
    ASSERT_EQ(f.battle.State.ActionText, "Trap springs");
    EXPECT_EQ(f.history.size(), 2u);
    Undo(f.context);
    EXPECT_EQ(f.battle.event(1).Description, "");
    EXPECT_EQ(f.battle.State.Acting_Combatant, 1);
    EXPECT_EQ(f.battle.State.ActionText, "Orc");

    // A dialog closed without a change: what the clock does is a step of its own.
    Fixture g;
    g.battle.Prefs.AutoSave = false;
    g.AddCombatant("Orc");
    g.battle.combatant(1).NextAction = 5;
    g.battle.State.Phase = 0;
    g.battle.State.ActionText = "Combat Initiation Action";
    g.screen.eventsDialog = [](EventsForm&) {};
    EditEvents(g.context);
    ASSERT_EQ(g.history.size(), 1u);
    EXPECT_EQ(StepName(g.history.Describe(0)), "Edit Events");
}

}  // namespace
}  // namespace vesk
