#include "engine/History.h"
#include "support/LogRtf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vesk {
namespace {

bool Step(History& history, const Battle& battle, const std::string& what, std::string_view key = {}) {
    return history.Record(battle, what, "", battle.State.Phase, key);
}

// A text comes back whatever part of it a step changed.
TEST(History, TextsComeBackWhateverPartChanged) {
    struct Case {
        const char* what;
        std::string before;
        std::string after;
    };
    const Case cases[] = {
        {"typed at the end", "Orc", "Orcs"},
        {"typed at the start", "rc", "Orc"},
        {"typed in the middle", "Grk", "Gr\u00fbk"},
        {"taken out", "Gr\u00fbk", "Grk"},
        {"replaced", "Troll", "Elf"},
        {"emptied", "Dragon", ""},
        {"from nothing", "", "Wyrm"},
        {"a letter more of the same", "aaaa", "aaaaa"},
        {"between two of the same", "\u00fb\u00fb\u00fb", "\u00fbx\u00fb\u00fb"},
        {"a long note typed into", std::string(2000, 'n'),
         std::string(1000, 'n') + "x" + std::string(1000, 'n')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Battle battle;
        battle.CombatantCount = 1;
        battle.combatant(1).Name = c.before;
        battle.combatant(1).Notes = c.after;
        History history(battle);
        battle.combatant(1).Name = c.after;
        battle.combatant(1).Notes = c.before;
        ASSERT_TRUE(Step(history, battle, "Edit"));
        history.Undo(battle);
        EXPECT_EQ(battle.combatant(1).Name, c.before);
        EXPECT_EQ(battle.combatant(1).Notes, c.after);
        history.Redo(battle);
        EXPECT_EQ(battle.combatant(1).Name, c.after);
        EXPECT_EQ(battle.combatant(1).Notes, c.before);
    }
}

// A step keeps the start of a long name it is about, cut at a character with "…", and a name
// of any usual length whole; undo and redo still bring the whole name back.
TEST(History, AStepKeepsTheStartOfALongName) {
    const std::string grk = "Gr\u00fbk";
    struct Case {
        const char* what;
        std::string name;
        std::string kept;
    };
    const std::size_t most = History::kStepAboutCharacters;
    const Case cases[] = {
        {"a usual name", grk, grk},
        {"as long as it may be", std::string(most, 'n'), std::string(most, 'n')},
        {"a megabyte", std::string(1 << 20, 'n'), std::string(most - 1, 'n') + "\u2026"},
        {"two-byte characters", std::string(2000, 'x') + grk, std::string(most - 1, 'x') + "\u2026"},
        {"cut after two-byte characters",
         [] {
             std::string name;
             for (int i = 0; i < 1500; ++i) name += "\u00fb";
             return name;
         }(),
         [&] {
             std::string kept;
             for (std::size_t i = 0; i + 1 < most; ++i) kept += "\u00fb";
             return kept + "\u2026";
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Battle battle;
        battle.CombatantCount = 1;
        History history(battle);
        battle.combatant(1).Name = c.name;
        ASSERT_TRUE(history.Record(battle, "Take", c.name, 0));
        EXPECT_EQ(history.Describe(0).about, c.kept);
        history.Undo(battle);
        EXPECT_EQ(battle.combatant(1).Name, "");
        history.Redo(battle);
        EXPECT_EQ(battle.combatant(1).Name, c.name);
    }
}

// Beyond its bound in bytes the oldest steps go, and a step bigger than the whole bound is kept by
// none: the battle stays as it is, and undo reaches as far back as the steps kept.
TEST(History, KeepsNoMoreBytesThanItsBound) {
    constexpr std::size_t kBound = 20000;
    Battle battle;
    battle.CombatantCount = 1;
    History history(battle, History::kStepBound, kBound);
    for (int phase = 1; phase <= 40; ++phase) {
        battle.State.Phase = phase;
        battle.combatant(1).Notes = std::string(1000, static_cast<char>('a' + phase % 26));
        ASSERT_TRUE(Step(history, battle, "Step " + std::to_string(phase)));
        ASSERT_LE(history.ByteSize(), kBound);
    }
    const std::size_t kept = history.size();
    ASSERT_LT(kept, 40u);
    ASSERT_GT(kept, 5u);
    EXPECT_EQ(history.Describe(0).what, "Step " + std::to_string(40 - kept + 1));
    history.GoTo(battle, 0);
    EXPECT_EQ(battle.State.Phase, static_cast<int>(40 - kept));
    EXPECT_EQ(battle.combatant(1).Notes, std::string(1000, static_cast<char>('a' + (40 - kept) % 26)));
    history.GoTo(battle, kept);
    EXPECT_EQ(battle.State.Phase, 40);

    battle.combatant(1).Notes = std::string(kBound, 'z');
    Step(history, battle, "Too big");
    EXPECT_EQ(history.size(), 0u);
    EXPECT_EQ(history.ByteSize(), 0u);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(battle.combatant(1).Notes, std::string(kBound, 'z'));
    // What comes next is kept again, and undone to the battle as the big change left it.
    battle.State.Phase = 41;
    ASSERT_TRUE(Step(history, battle, "After"));
    history.Undo(battle);
    EXPECT_EQ(battle.State.Phase, 40);
    EXPECT_EQ(battle.combatant(1).Notes, std::string(kBound, 'z'));
}

// The log changes in steps alone: a line written outside one (as the clock writes it, run on its
// own) is taken as it stands, and no later step's undo takes it back.
TEST(History, ALogLineWrittenOutsideAStepStays) {
    Battle battle;
    battle.CombatantCount = 1;
    History history(battle);
    battle.State.LogText.Append(test::LogEntry(50, "Upkeep phase."));
    battle.State.FreshBonuses = {FreshBonus{1, 1, 5}};
    battle.State.SelectedIndex = 0;
    history.Note(battle);
    battle.combatant(1).CurHp = 3;
    ASSERT_TRUE(Step(history, battle, "Damage"));
    history.Undo(battle);
    EXPECT_EQ(battle.State.LogText.Text(), test::LogEntry(50, "Upkeep phase."));
    EXPECT_EQ(battle.State.FreshBonuses, (std::vector<FreshBonus>{FreshBonus{1, 1, 5}}));
    EXPECT_EQ(battle.State.SelectedIndex, 0) << "the selection noted is where the step began";
    EXPECT_EQ(battle.combatant(1).CurHp, 0);
}

std::string Told(const HistoryChange& change) {
    const char* kinds[] = {"recorded", "joined", "undone", "redone", "dropped"};
    return std::string(kinds[static_cast<int>(change.kind)]) + " " + std::to_string(change.first) +
           (change.count != 1 ? "+" + std::to_string(change.count) : "");
}

// An observer learns every change of the history, and can read each step as it is kept.
TEST(History, TellsItsObserverEveryChange) {
    Battle battle;
    battle.CombatantCount = 1;
    History history(battle, 3);
    std::vector<std::string> told;
    history.Observe([&](const HistoryChange& change) {
        told.push_back(Told(change));
        if (change.kind == HistoryChange::Kind::Recorded || change.kind == HistoryChange::Kind::Joined)
            told.back() += " " + StepName(ReadStepHeader(history.Bytes(change.first)));
    });
    const auto hp = [&](int value) { battle.combatant(1).CurHp = static_cast<std::int16_t>(value); };
    hp(1);
    Step(history, battle, "A");
    hp(2);
    Step(history, battle, "Type", "box");
    hp(3);
    Step(history, battle, "Typed", "box");
    history.Undo(battle);
    history.Redo(battle);
    history.GoTo(battle, 0);
    hp(9);
    Step(history, battle, "B");
    for (const char* what : {"C", "D", "E"}) {
        hp(battle.combatant(1).CurHp + 1);
        Step(history, battle, what);
    }
    hp(20);
    Step(history, battle, "Type", "k");
    hp(12);
    Step(history, battle, "Type", "k");  // typed back: the step is gone
    EXPECT_EQ(told, (std::vector<std::string>{"recorded 0 A", "recorded 1 Type", "joined 1 Typed", "undone 1",
                                              "redone 1", "undone 1", "undone 0", "dropped 0+2",
                                              "recorded 0 B", "recorded 1 C", "recorded 2 D", "recorded 3 E",
                                              "dropped 0", "recorded 3 Type", "dropped 0", "dropped 2"}));
    EXPECT_EQ(history.size(), 2u);
}

}  // namespace
}  // namespace vesk
