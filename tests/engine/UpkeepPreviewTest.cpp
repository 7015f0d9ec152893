/*
 * Checks the forecast of an upkeep, first against cases worked out by hand and then against
 * RunUpkeep itself on random battles. The forecast holds no dice results, only the lowest and
 * highest value each figure can reach, so the random tests run the real upkeep with many rolls and
 * ask whether its outcome lies inside. One random test compares a single upkeep over several rows,
 * the other feeds UpkeepRange its own result for six upkeeps in a row. Both use fixed seeds, so a
 * failure can be repeated.
 */
#include "engine/UpkeepPreview.h"

#include "engine/Upkeep.h"
#include "support/Fixture.h"

#include <gtest/gtest.h>

#include <random>

namespace vesk {
namespace {

using test::Fixture;

// Bleeding comes first: 20 - 6 leaves 14. Clot 50 percent of 6 is exactly 3, so no roll can change
// it and the range is a single value. Heal 10 percent of the missing 30 - 14 = 16 is 1.6, which
// the roll turns into 1 or 2, hence Hp 15 to 16.
TEST(UpkeepPreview, WorkedExampleGivesTheRangeWhereTheRollDecides) {
    Fixture f;
    f.battle.State.Phase = 100;
    const int orc = f.AddCombatant("Orc", 20, 30);
    Combatant& c = f.battle.combatant(orc);
    c.Bleed = 6;
    c.Clot = 50;
    c.Heal = 10;
    // Has full hits and no wounds, so it must get no forecast; the size of 1 below depends on
    // that.
    f.AddCombatant("Idle", 20, 20);

    const std::vector<UpkeepForecast> preview = PreviewUpkeep(f.battle);
    ASSERT_EQ(preview.size(), 1u);
    const UpkeepForecast& p = preview[0];
    EXPECT_EQ(p.row, orc);
    EXPECT_EQ(p.bled, 6);
    EXPECT_EQ(p.hpAfterBleeding, 14);
    EXPECT_EQ(p.clotted, (Range{3, 3}));
    EXPECT_EQ(p.bleedAfter, (Range{3, 3}));
    EXPECT_EQ(p.healed, (Range{1, 2}));
    EXPECT_EQ(p.hpAfter, (Range{15, 16}));
    EXPECT_EQ(DescribeForecast(f.battle, p),
              "Orc: bleeds 6 (Hp 14), clots 3 (bleeding 3), heals 1 to 2 (Hp 15 to 16)");
}

TEST(UpkeepPreview, SaysWhoFallsOrComesToAndWhoMight) {
    struct Case {
        int curHp, optHp, bleed, clot, heal;
        Consciousness want;
        const char* text;
    };
    // The verdict compares Hp before the upkeep with both ends of the range after it. From 2,
    // bleeding 3 gives -1, and 5 percent of the missing 21 is 1.05, so 1 or 2 healed ends at 0 or
    // 1: it may fall. From 1 of 18, 5 percent of 19 is 0.95, which ends at -1 or 0, both
    // unconscious, so the fall is certain. In the last case Hp above the optimum drops by the
    // whole 3, whatever the heal percentage.
    const Case cases[] = {
        {3, 20, 3, 0, 0, Consciousness::FallsUnconscious, "X: bleeds 3 (Hp 0), falls unconscious"},
        {2, 20, 3, 0, 5, Consciousness::MayFallUnconscious,
         "X: bleeds 3 (Hp \u22121), heals 1 to 2 (Hp 0 to 1), may fall unconscious"},
        // A range with a negative end reads with a real minus sign and words between.
        {1, 18, 2, 0, 5, Consciousness::FallsUnconscious,
         "X: bleeds 2 (Hp \u22121), heals 0 to 1 (Hp \u22121 to 0), falls unconscious"},
        // Down and up again within the upkeep: only before and after count.
        {3, 20, 4, 0, 10, Consciousness::Unchanged, "X: bleeds 4 (Hp \u22121), heals 2 to 3 (Hp 1 to 2)"},
        {0, 20, 0, 0, 5, Consciousness::ComesTo, "X: heals 1 (Hp 1), comes to"},
        {0, 10, 0, 0, 5, Consciousness::MayComeTo, "X: heals 0 to 1 (Hp 0 to 1), may come to"},
        {23, 20, 0, 0, 50, Consciousness::Unchanged, "X: heals \u22123 (Hp 20)"},
    };
    for (const Case& c : cases) {
        Fixture f;
        const int row = f.AddCombatant("X", c.curHp, c.optHp);
        Combatant& x = f.battle.combatant(row);
        x.Bleed = static_cast<std::int16_t>(c.bleed);
        x.Clot = static_cast<std::int16_t>(c.clot);
        x.Heal = static_cast<std::int16_t>(c.heal);
        const std::vector<UpkeepForecast> preview = PreviewUpkeep(f.battle);
        ASSERT_EQ(preview.size(), 1u) << c.text;
        EXPECT_EQ(preview[0].consciousness, c.want) << c.text;
        EXPECT_EQ(DescribeForecast(f.battle, preview[0]), c.text);
    }
}

// For random battles and every roll the dice can give, the real upkeep stays inside the preview.
TEST(UpkeepPreview, HoldsEveryResultOfTheRealUpkeep) {
    std::mt19937 random(77);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int round = 0; round < 300; ++round) {
        Fixture base;
        base.battle.State.Phase = 50;
        const int count = pick(1, 8);
        for (int i = 0; i < count; ++i) {
            // The two ranges overlap on purpose of coverage: rows start unconscious, hurt, exactly
            // full or above their optimum.
            const int row = base.AddCombatant("C" + std::to_string(i), pick(-20, 40), pick(0, 40));
            Combatant& c = base.battle.combatant(row);
            c.Bleed = static_cast<std::int16_t>(pick(-3, 15));
            // About one row in four gets no clotting at all, a case that the draw from 1 to 100
            // could not give; the same goes for Heal below.
            c.Clot = static_cast<std::int16_t>(pick(0, 3) == 0 ? 0 : pick(1, 100));
            c.Heal = static_cast<std::int16_t>(pick(0, 3) == 0 ? 0 : pick(1, 100));
            // Now and then a row starts at 32764 to 32767, the top of 16 bits, where careless sums
            // would wrap.
            if (pick(0, 20) == 0) c.CurHp = 32767 - static_cast<std::int16_t>(pick(0, 3));
        }
        const std::vector<UpkeepForecast> preview = PreviewUpkeep(base.battle);
        // The rolls 1 and 100 push the rounding to its two ends. The -1 is no roll: it asks for a
        // fresh random one for each die.
        for (int roll : {1, 2, 50, 99, 100, -1}) {
            Fixture f;
            // Each roll starts again from the same wounds, and base stays untouched to serve as
            // the state before the upkeep.
            f.battle = base.battle;
            // A row takes at most two rolls, one for clotting and one for healing, so this is
            // enough for every row; rolls left over do not matter here.
            for (int i = 0; i < 2 * count; ++i) f.dice.Add(roll > 0 ? roll : pick(1, 100));
            f.screen.calls.clear();
            RunUpkeep(f.context);
            // Walks through the preview in step with the rows. This relies on the forecasts
            // standing in row order; one out of order would send its row into the else branch,
            // which expects no change.
            std::size_t next = 0;
            for (int row = 1; row <= count; ++row) {
                const Combatant& before = base.battle.combatant(row);
                const Combatant& after = f.battle.combatant(row);
                const std::string where = "round " + std::to_string(round) + " row " + std::to_string(row);
                if (next < preview.size() && preview[next].row == row) {
                    const UpkeepForecast& p = preview[next++];
                    EXPECT_TRUE(p.hpAfter.Contains(after.CurHp)) << where;
                    if (p.clots) {
                        EXPECT_TRUE(p.bleedAfter.Contains(after.Bleed)) << where;
                    }
                    // Hp of exactly 0 already counts as unconscious, so both tests split between 0
                    // and 1.
                    const bool fell = before.CurHp > 0 && after.CurHp <= 0;
                    const bool cameTo = before.CurHp <= 0 && after.CurHp > 0;
                    switch (p.consciousness) {
                        case Consciousness::FallsUnconscious:
                            EXPECT_TRUE(fell) << where;
                            break;
                        case Consciousness::ComesTo:
                            EXPECT_TRUE(cameTo) << where;
                            break;
                        case Consciousness::Unchanged:
                            EXPECT_FALSE(fell || cameTo) << where;
                            break;
                        // The two outcomes that only may happen allow either result, so there is
                        // nothing to check.
                        default:
                            break;
                    }
                } else {
                    EXPECT_EQ(after.CurHp, before.CurHp) << where;
                    EXPECT_EQ(after.Bleed, before.Bleed) << where;
                }
            }
        }
    }
}

// Round after round, the real upkeeps with any rolls stay inside the ranges carried from one
// upkeep to the next; for one upkeep from known wounds the ranges are the preview's.
TEST(UpkeepPreview, RangesHoldOverUpkeepAfterUpkeep) {
    std::mt19937 random(91);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int round = 0; round < 400; ++round) {
        Fixture f;
        f.battle.State.Phase = 50;
        const int row = f.AddCombatant("C", pick(-20, 40), pick(-5, 40));
        // This refers to the row inside the battle, so after each RunUpkeep it shows the new CurHp
        // and Bleed without being fetched again.
        Combatant& c = f.battle.combatant(row);
        c.Bleed = static_cast<std::int16_t>(pick(-3, 15));
        // Percentages above 100 are included, to show that the ranges respect the limits on
        // clotting and healing.
        c.Clot = static_cast<std::int16_t>(pick(0, 3) == 0 ? 0 : pick(1, 150));
        c.Heal = static_cast<std::int16_t>(pick(0, 3) == 0 ? 0 : pick(1, 150));
        if (pick(0, 20) == 0) c.CurHp = static_cast<std::int16_t>(32767 - pick(0, 3));
        if (pick(0, 20) == 0) c.OptHp = static_cast<std::int16_t>(32767 - pick(0, 3));

        // The wounds are known exactly at the start, so low and high are equal; the spread comes
        // only from the upkeeps that follow.
        WoundRange range{{c.CurHp, c.CurHp}, {c.Bleed, c.Bleed}};
        const std::vector<UpkeepForecast> preview = PreviewUpkeep(f.battle);
        const WoundRange first = UpkeepRange(c, range);
        if (!preview.empty()) {
            EXPECT_EQ(first.hp, preview[0].hpAfter) << round;
            if (preview[0].clots) {
                EXPECT_EQ(first.bleed, preview[0].bleedAfter) << round;
            }
        } else {
            // No forecast means that the upkeep changes nothing, so the range must come back as it
            // went in.
            EXPECT_EQ(first, range) << round;
        }
        for (int upkeep = 0; upkeep < 6; ++upkeep) {
            // The range takes its step before the real upkeep takes the same one, and it starts
            // from the last range and not from the Hp just reached. It must therefore cover every
            // chain of rolls so far, not just the latest.
            range = UpkeepRange(c, range);
            // Two rolls are enough for one row's upkeep. At least a third are meant to be 1 or
            // 100, so that the real result often runs along an edge of the range.
            for (int i = 0; i < 2; ++i)
                f.dice.Add(pick(0, 2) == 0 ? (pick(0, 1) == 0 ? 1 : 100) : pick(1, 100));
            RunUpkeep(f.context);
            const std::string where = "round " + std::to_string(round) + " upkeep " + std::to_string(upkeep);
            EXPECT_TRUE(range.hp.Contains(c.CurHp)) << where << ": " << c.CurHp;
            EXPECT_TRUE(range.bleed.Contains(c.Bleed)) << where << ": " << c.Bleed;
            EXPECT_LE(range.hp.low, range.hp.high) << where;
        }
    }
}

}  // namespace
}  // namespace vesk
