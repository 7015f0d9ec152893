#include "engine/TimelineLines.h"

#include "engine/Timeline.h"
#include "engine/UpkeepPreview.h"
#include "support/Fixture.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

using test::Fixture;

std::vector<std::string> Texts(const std::vector<TimelineLine>& lines) {
    std::vector<std::string> texts;
    for (const TimelineLine& line : lines)
        texts.push_back((line.current ? "*" : "") + line.phase + "|" + line.what + "|" + line.marks);
    return texts;
}

// Every field of every line, readable when a comparison fails.
std::vector<std::string> Whole(const std::vector<TimelineLine>& lines) {
    std::vector<std::string> texts;
    for (const TimelineLine& line : lines)
        texts.push_back(std::to_string(static_cast<int>(line.kind)) + "|" + line.phase + "|" + line.what +
                        "|" + line.marks + "|" + line.tooltip + "|" + std::to_string(line.current) +
                        std::to_string(line.upkeep) + "|" + std::to_string(line.combatant));
    return texts;
}

struct LinesFixture : Fixture {
    LinesFixture() {
        battle.State.Phase = 40;
        battle.State.Last_Bleeding_Phase = 0;
        Add("Grûk", 45);
        Add("Orc", 47).Saves = 2;
        Add("Fallen", 10).CurHp = -4;
        Add("Bleeder", 60).Bleed = 3;
        battle.combatant(2).LostInits = 1;
        AddEvent(48, "Gate opens");
        battle.State.Acting_Combatant = 1;
    }
    Combatant& Add(const std::string& name, int next) {
        const int row = AddCombatant(name, 20, 20);
        battle.combatant(row).NextAction = static_cast<std::int16_t>(next);
        return battle.combatant(row);
    }
    std::vector<TimelineLine> Lines(bool open) {
        return TimelineLines(battle, ComputeTimeline(battle), PreviewUpkeep(battle), open);
    }
};

TEST(TimelineLines, ListTheComingOrderWithMarksThenTheOut) {
    LinesFixture f;
    EXPECT_EQ(Texts(f.Lines(false)),
              (std::vector<std::string>{"*45|Grûk|", "48|Gate opens|event", "50|Upkeep|",
                                        "57|Orc|lost initiative, 2 saved actions", "60|Bleeder|",
                                        "100|Upkeep|", "|Out|", "|Fallen|"}));
    const std::vector<TimelineLine> lines = f.Lines(false);
    EXPECT_EQ(lines[0].combatant, 1);
    EXPECT_EQ(lines.back().combatant, 3);
    EXPECT_EQ(lines.back().kind, TimelineLineKind::Out);
    // The first upkeep carries the preview; the one after it foresees nothing.
    EXPECT_TRUE(lines[2].upkeep);
    EXPECT_EQ(lines[2].tooltip, "Bleeder: bleeds 3 (Hp 17)");
    // Marks too long for their column are read whole in the tooltip.
    EXPECT_EQ(lines[3].tooltip, "Orc (lost initiative, 2 saved actions)");
    EXPECT_FALSE(lines[5].upkeep);
}

// The panel fills its lines over the ones it showed before; nothing of those may stay behind,
// whether the battle moved on to fewer lines, more lines or other kinds of line.
TEST(TimelineLines, FillingOverEarlierLinesGivesTheFreshLines) {
    LinesFixture f;
    std::vector<TimelineLine> reused = f.Lines(true);
    ASSERT_GT(reused.size(), f.Lines(false).size());
    struct Change {
        const char* what;
        void (*apply)(LinesFixture&);
    };
    const Change changes[] = {
        {"the preview closed", [](LinesFixture&) {}},
        {"the acting combatant took", [](LinesFixture& g) { g.battle.combatant(1).NextAction = 80; }},
        {"at the upkeep",
         [](LinesFixture& g) {
             g.battle.State.Phase = 50;
             g.battle.State.Acting_Combatant = 0;
         }},
        {"nobody out", [](LinesFixture& g) { g.battle.combatant(3).CurHp = 5; }},
    };
    for (const Change& change : changes) {
        change.apply(f);
        FillTimelineLines(reused, f.battle, ComputeTimeline(f.battle), PreviewUpkeep(f.battle), false);
        EXPECT_EQ(Whole(reused), Whole(f.Lines(false))) << change.what;
        EXPECT_TRUE(reused == f.Lines(false)) << change.what;
        FillTimelineLines(reused, f.battle, ComputeTimeline(f.battle), PreviewUpkeep(f.battle), true);
        EXPECT_EQ(Whole(reused), Whole(f.Lines(true))) << change.what;
        EXPECT_TRUE(reused == f.Lines(true)) << change.what;
    }
}

TEST(TimelineLines, OpenTheUpkeepPreviewBeneathIt) {
    LinesFixture f;
    const std::vector<TimelineLine> lines = f.Lines(true);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[3].kind, TimelineLineKind::Forecast);
    EXPECT_EQ(lines[3].what, "Bleeder: bleeds 3 (Hp 17)");
    EXPECT_EQ(lines[3].combatant, 4);
    f.battle.combatant(4).Bleed = 0;
    EXPECT_EQ(f.Lines(true)[2].tooltip, "Nobody bleeds or heals.");
}

// What the upkeeps do to consciousness is read in the marks: of the one who acts (if conscious
// by then) and of those listed apart.
TEST(TimelineLines, SayWhoFallsOrComesToAtWhichUpkeep) {
    LinesFixture f;
    f.battle.State.Acting_Combatant = 2;
    // Grûk, out, may come to at 50 and surely does by 100: the Troll, before him, keeps the clock
    // from pushing him on meanwhile.
    Combatant& gruk = f.battle.combatant(1);
    gruk.CurHp = 0;
    gruk.Bleed = 1;
    gruk.Clot = 100;
    gruk.Heal = 5;
    gruk.NextAction = 120;
    f.Add("Troll", 110);
    f.Add("Doomed", 105).CurHp = 2;
    f.battle.combatant(6).Bleed = 3;
    EXPECT_EQ(Texts(f.Lines(false)),
              (std::vector<std::string>{
                  "48|Gate opens|event", "50|Upkeep|", "*57|Orc|lost initiative, 2 saved actions",
                  "60|Bleeder|", "100|Upkeep|", "110|Troll|", "120|Grûk|comes to by 100", "150|Upkeep|",
                  "|Out|", "|Fallen|", "|Doomed|falls unconscious at 50"}));
    EXPECT_EQ(f.Lines(false).back().tooltip, "Doomed (falls unconscious at 50)");
    gruk.Bleed = 0;
    gruk.Heal = 3;
    EXPECT_EQ(Texts(f.Lines(false))[6], "120|Grûk|may come to at 50");
}

// After the clock has gone back below an upkeep that already ran, the upkeep that foresees is the
// next one that will run.
TEST(TimelineLines, ThePreviewGoesWithTheUpkeepThatRuns) {
    LinesFixture f;
    f.battle.State.Phase = 40;
    f.battle.State.Last_Bleeding_Phase = 50;
    const std::vector<TimelineLine> lines = f.Lines(true);
    ASSERT_EQ(Texts(lines)[2], "50|Upkeep|already run");
    EXPECT_FALSE(lines[2].upkeep);
    EXPECT_EQ(lines[2].tooltip, "Upkeep (already run)");
    EXPECT_EQ(Texts(lines)[5], "100|Upkeep|");
    EXPECT_TRUE(lines[5].upkeep);
    EXPECT_EQ(lines[5].tooltip, "Bleeder: bleeds 3 (Hp 17)");
    EXPECT_EQ(lines[6].kind, TimelineLineKind::Forecast);
}

TEST(TimelineLines, ShowTheUpkeepOrTheInitiationBeingShownFirst) {
    LinesFixture f;
    f.battle.State.Phase = 50;
    f.battle.State.Last_Bleeding_Phase = 50;
    f.battle.State.Acting_Combatant = 0;
    f.battle.State.ActionText = "Upkeep Phase";
    std::vector<TimelineLine> lines = f.Lines(false);
    EXPECT_EQ(Texts(lines)[0], "*50|Upkeep Phase|");
    EXPECT_EQ(lines[0].kind, TimelineLineKind::Now);
    f.battle.State.Phase = 0;
    f.battle.State.ActionText = "Combat Initiation Action";
    lines = f.Lines(false);
    EXPECT_EQ(Texts(lines)[0], "*0|Combat Initiation Action|");
    f.battle.State.Phase = -1;
    EXPECT_TRUE(f.Lines(false).empty()) << "no battle, no timeline";
}

}  // namespace
}  // namespace vesk
