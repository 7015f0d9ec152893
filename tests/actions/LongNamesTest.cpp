#include "actions/ListOps.h"
#include "actions/Pushback.h"
#include "actions/TakeSaveNothing.h"
#include "engine/History.h"
#include "engine/Log.h"
#include "engine/TextCut.h"
#include "engine/Upkeep.h"
#include "reports/RtfDocument.h"
#include "reports/RtfReader.h"
#include "storage/BattleFile.h"
#include "storage/BattleSnapshot.h"
#include "support/Fixture.h"
#include "support/Rolls.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vesk {
namespace {

using test::Fixture;

std::string Repeated(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

// A name and how every log line names it.
struct NameCase {
    const char* what;
    std::string name;
    std::string logged;
};

std::vector<NameCase> NameCases() {
    const std::size_t most = kLogNameCharacters;
    return {
        {"a usual name", "Gr\u00fbk", "Gr\u00fbk"},
        {"as long as it may be", std::string(most, 'n'), std::string(most, 'n')},
        {"one character more", std::string(most + 1, 'n'), std::string(most - 1, 'n') + "\u2026"},
        {"a megabyte", std::string(1 << 20, 'N'), std::string(most - 1, 'N') + "\u2026"},
        {"two-byte characters", Repeated("\u00fb", 1500), Repeated("\u00fb", most - 1) + "\u2026"},
    };
}

// Each command that writes a line about a combatant, with what the line says after the name.
struct CommandCase {
    const char* what;
    std::function<void(Fixture&)> run;
    const char* after;
};

// Fred acts at phase 12; another waits at 40.
void Stage(Fixture& f, const std::string& name) {
    f.battle.State.Phase = 12;
    f.battle.Prefs.AutoSave = false;
    f.battle.Prefs.PromptForLogActions = false;
    f.AddCombatant(name);
    f.battle.combatant(1).NextAction = 12;
    f.AddCombatant("Wait");
    f.battle.combatant(2).NextAction = 40;
    f.battle.State.Acting_Combatant = 1;
    f.battle.State.ActionText = ShownStart(name);  // as the clock names the actor
    for (int i = 0; i < 4; ++i) f.dice.Add(test::InitiativeFor(4));
}

// A line names a combatant by at most the start of its name, so that a name of a megabyte does not
// make each line (and so the log, the history and the saved file) a megabyte longer; the record
// keeps the whole name.
TEST(LongNames, ALineNamesALongNameByItsStart) {
    const std::vector<CommandCase> commands = {
        {"take", [](Fixture& f) { Take(f.context); }, " took an action."},
        {"save", [](Fixture& f) { SaveAction(f.context); }, " saved an action."},
        {"nothing", [](Fixture& f) { Nothing(f.context); }, " did nothing."},
        {"pushback",
         [](Fixture& f) {
             f.screen.inputAnswers.push_back(std::string("5"));
             Pushback(f.context);
         },
         " pushed back 5 phases."},
        {"delete",
         [](Fixture& f) {
             f.battle.State.SelectedIndex = 0;
             f.screen.askAnswers.push_back(true);
             DeleteSelectedCombatant(f.context);
         },
         " deleted."},
        {"upkeep",
         [](Fixture& f) {
             f.battle.combatant(1).Bleed = 3;
             RunUpkeep(f.context);
         },
         " bled 3 Hp."},
    };
    for (const NameCase& name : NameCases()) {
        for (const CommandCase& command : commands) {
            SCOPED_TRACE(std::string(name.what) + ", " + command.what);
            Fixture f;
            Stage(f, name.name);
            command.run(f);
            const std::string& log = f.battle.State.LogText.Text();
            const std::string line = EscapeLogText(name.logged) + command.after + "\\par ";
            EXPECT_NE(log.find(line), std::string::npos) << log.substr(0, 200);
            // Nothing else in the log holds the name, nor any more of it.
            EXPECT_LT(log.size(), line.size() + 100);
            if (f.battle.CombatantCount == 2) {
                EXPECT_EQ(f.battle.combatant(1).Name, name.name);
            }
        }
    }
}

// What the log keeps of a long name is kept by the journal as it was written, and the log's
// document (what the viewer shows, prints and saves as RTF) reads back ending the name in "…"; the
// battle file keeps the whole name.
TEST(LongNames, ALongNameInTheLogIsKeptAndReadBack) {
    Fixture f;
    const std::string name(1 << 20, 'N');
    Stage(f, name);
    Take(f.context);
    Take(f.context);

    Battle file;
    ASSERT_EQ(ReadBattle(BattleFileText(f.battle), file), ReadResult::Read);
    EXPECT_EQ(file.combatant(1).Name, name);
    Battle journal;
    ASSERT_TRUE(ReadSnapshot(SnapshotBytes(f.battle), journal));
    EXPECT_EQ(journal.State.LogText.Text(), f.battle.State.LogText.Text());

    std::vector<std::string> lines;
    for (const RtfParagraph& paragraph : ReadRtf(RtfDocument(journal.State.LogText.Text())))
        if (!paragraph.Text().empty()) lines.push_back(paragraph.Text());
    const std::string shown = std::string(kLogNameCharacters - 1, 'N') + "\u2026 took an action.";
    ASSERT_EQ(lines.size(), 2u);
    // Each line as the viewer reads it: the phase, a colon and the line.
    EXPECT_EQ(lines[0], "12: " + shown);
    EXPECT_EQ(lines[1].substr(2), ": " + shown);
}

// The battle bar names the actor by the start of a long name, and a step is about that start: a
// clock that goes from a combatant of a megabyte's name to the upkeep and back keeps steps of a
// few kilobytes, so that the history's bound still holds thousands of them; undo brings back the
// battle as it was.
TEST(LongNames, StepsAboutALongNameStaySmall) {
    Fixture f;
    const std::string name(1 << 20, 'N');
    Stage(f, name);
    f.battle.State.WsText = "20";
    for (int i = 0; i < 4; ++i) f.dice.Add(test::InitiativeFor(4));
    // The first step holds the combatant made before it, name and all.
    Take(f.context);
    const Battle before = f.battle;
    const std::size_t bytes = f.history.ByteSize();
    bool upkept = false;
    for (int take = 0; take < 8; ++take) {
        Take(f.context);
        upkept = upkept || f.battle.State.ActionText == "Upkeep Phase";
    }
    ASSERT_TRUE(upkept) << "the clock went through an upkeep";
    ASSERT_EQ(f.history.size(), 9u);
    EXPECT_LT(f.history.ByteSize() - bytes, std::size_t{8} * 16 * 1024);
    EXPECT_EQ(f.battle.combatant(1).Name, name);
    EXPECT_EQ(f.history.Describe(8).about, std::string(History::kStepAboutCharacters - 1, 'N') + "\u2026");
    for (int undo = 0; undo < 8; ++undo) f.history.Undo(f.battle);
    EXPECT_EQ(f.battle.State.Phase, before.State.Phase);
    EXPECT_EQ(f.battle.State.ActionText, before.State.ActionText);
    EXPECT_EQ(f.battle.combatant(1).NextAction, before.combatant(1).NextAction);
    EXPECT_EQ(f.battle.State.LogText.Text(), before.State.LogText.Text());
    EXPECT_EQ(f.battle.combatant(1).Name, name);
}

}  // namespace
}  // namespace vesk
