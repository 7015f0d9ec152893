// Effect lists are texts, so a hand-edited battle file can put any number into them. Each
// operation on such a number must give the exact result or stop at the end of the range; the
// expected values here are worked out in 128 bits, where nothing can wrap.
#include "actions/EffectEditing.h"
#include "engine/Battle.h"
#include "engine/EffectList.h"
#include "engine/Status.h"
#include "engine/Upkeep.h"
#include "support/Fixture.h"
#include "support/LogRtf.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace vesk {
namespace {

using test::Fixture;

// Wider than long long, so adding or subtracting a few of its extreme values cannot overflow. The
// __extension__ keeps pedantic builds from warning about the non-standard type.
__extension__ typedef __int128 Wide;

constexpr long long kMax = std::numeric_limits<long long>::max();
constexpr long long kMin = std::numeric_limits<long long>::min();

// The expected result of each sum: worked out exactly first, then cut to the range of long long
// once at the end.
long long Clamp(Wide value) {
    if (value > kMax) return kMax;
    if (value < kMin) return kMin;
    return static_cast<long long>(value);
}

// Only a value above zero gets a plus sign; zero is written as a bare 0.
std::string Signed(long long value) {
    return (value > 0 ? "+" : "") + std::to_string(value);
}

// A number as it stands in a list, and the value it reads as.
struct Extreme {
    const char* text;
    long long value;
};

// Values on both sides of the 16, 32 and 64-bit limits. Anything past the 64-bit range reads as
// the nearer end of it, including the thirty-digit number and the one with an exponent.
const Extreme kExtremes[] = {
    {"32767", 32767},
    {"32768", 32768},
    {"-32768", -32768},
    {"-32769", -32769},
    {"2147483647", 2147483647LL},
    {"2147483648", 2147483648LL},
    {"-2147483648", -2147483648LL},
    {"-2147483649", -2147483649LL},
    {"9223372036854775807", kMax},
    {"9223372036854775808", kMax},
    {"-9223372036854775808", kMin},
    {"-9223372036854775809", kMin},
    {"123456789012345678901234567890", kMax},
    {"-1e300", kMin},
};

TEST(ExtremeNumbers, EffectListOperationsSaturate) {
    for (const Extreme& x : kExtremes) {
        const std::string number = x.text;
        SCOPED_TRACE(number);
        EXPECT_EQ(FirstAmount(number + " 2,"), x.value);

        // The value is widened before 1 is taken off, so the smallest number stays where it is
        // instead of wrapping to the largest. The second entry must come through unchanged.
        const std::string counted =
            x.value == 1 ? "" : "5 " + std::to_string(Clamp(Wide{x.value} - 1)) + ",0 1,";
        EXPECT_EQ(CountDownEntry("5 " + number + ",0 1,"), counted);

        // Adding either end of the range hits both limits, and opposite ends nearly cancel: the
        // largest plus the smallest gives -1.
        for (const long long added : {kMax, kMin, 1LL, -1LL}) {
            const std::string merged = "7 " + std::to_string(Clamp(Wide{x.value} + added)) + ",";
            EXPECT_EQ(AddEffect("7 " + number + ",", added, 7), merged) << added;
        }

        // Sorting by amount puts the new 0 ahead of a positive number and behind a negative one.
        const std::string zeroFirst = x.value > 0 ? "0 1," + number + " 1," : number + " 1,0 1,";
        EXPECT_EQ(AddEffect(number + " 1,", 1, 0), zeroFirst);

        // The description repeats the number as typed, even where its value was cut to the range;
        // the value decides only the plus sign.
        EXPECT_EQ(DescribeEffectList("Must parry", number + " " + number + ","),
                  "Must parry @" + std::string(x.value > 0 ? "+" : "") + number + " for " + number + " rnds");

        // The editor's list box merges typed rounds into a line in the same way.
        const std::vector<std::string> lines =
            EditEffectLines(EffectLines("7 " + number + ","), -1, "7", "32767");
        // For 32767 the line becomes +7 (65534 rnds), beyond 16 bits but exact.
        EXPECT_EQ(lines,
                  std::vector<std::string>{"+7 (" + std::to_string(Clamp(Wide{x.value} + 32767)) + " rnds)"});
    }
}

TEST(ExtremeNumbers, TheStatusLineSaturates) {
    struct Standing {
        int curHp, optHp, penalty, hitsPenalty;
    };
    // The last number is the penalty expected from the hits: 4 of 20 costs 30, full hits cost
    // nothing. The row at -1 is out, so its numbers never reach the status line.
    const Standing standings[] = {
        {20, 20, 32767, 0}, {20, 20, -32768, 0}, {4, 20, -32768, -30}, {-1, 20, 0, 0}};
    for (const Extreme& x : kExtremes) {
        for (const Standing& s : standings) {
            SCOPED_TRACE(std::string(x.text) + " penalty " + std::to_string(s.penalty));
            Fixture f;
            const int row = f.AddCombatant("A", s.curHp, s.optHp);
            Combatant& c = f.battle.combatant(row);
            c.Penalty = static_cast<std::int16_t>(s.penalty);
            // All three parts are added before the cut. 32768 with a penalty of -32768 comes to
            // exactly 0, which the must-parry text leaves out but the action text shows.
            const long long total = Clamp(Wide{x.value} + s.penalty + s.hitsPenalty);

            c.BonusPenalty = std::string(x.text) + " 1,";
            const std::string action = s.curHp <= 0 ? "out" : "action is at " + Signed(total);
            EXPECT_EQ(CombatantStatus(f.battle, row), action);

            // The bonus list stays filled, yet the expected total holds the number once: a must
            // parry uses its own amount in place of the bonus.
            c.MustParry = std::string(x.text) + " 1,";
            const std::string parry = s.curHp <= 0 ? "out"
                                      : total == 0 ? "must parry"
                                                   : "must parry at " + Signed(total);
            EXPECT_EQ(CombatantStatus(f.battle, row), parry);
        }
    }
}

// The records are 16-bit; the upkeep's products and sums reach past that and must stay exact.
TEST(ExtremeNumbers, TheUpkeepStaysExactAtTheEndsOf16Bits) {
    struct Case {
        const char* what;
        int curHp, optHp, bleed, clot, heal;
        int wantCurHp, wantBleed;
        std::string log;
        const char* notice;
    };
    // Hits stop at -32768 while the log names the full 32767 bled. Healing from -32768 to 32767
    // covers 65535, which no 16-bit value can hold, and full hits below the current ones pull them
    // down. A notice comes only when the combatant crosses between conscious and unconscious, so
    // one already out who bleeds on gives none.
    const Case cases[] = {
        {"bleeding at the bottom", -32768, 32767, 32767, 0, 0, -32768, 32767, "  A bled 32767 Hp.\\par ",
         nullptr},
        {"a full clot of the most bleeding", 32767, 32767, 32767, 32767, 0, 0, 0,
         "  A bled 32767 Hp, clotted 32767 Hp/rnd.\\par   A is now unconscious.\\par ",
         "A is now unconscious."},
        {"healing the widest gap", -32768, 32767, 0, 0, 32767, 32767, 0,
         "  A healed 65535 Hp.\\par   A is now conscious.\\par ", "A is now conscious."},
        {"healing down the widest gap", 32767, -32768, 0, 0, 100, -32768, 0,
         "  A healed -65535 Hp.\\par   A is now unconscious.\\par ", "A is now unconscious."},
        {"negative rates do nothing", 5, 20, -32768, -32768, -32768, 5, -32768, "", nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Fixture f;
        f.battle.State.Phase = 100;
        const int row = f.AddCombatant("A", k.curHp, k.optHp);
        Combatant& c = f.battle.combatant(row);
        c.Bleed = static_cast<std::int16_t>(k.bleed);
        c.Clot = static_cast<std::int16_t>(k.clot);
        c.Heal = static_cast<std::int16_t>(k.heal);
        f.dice.Add({100, 100});
        RunUpkeep(f.context);
        EXPECT_EQ(c.CurHp, k.wantCurHp);
        EXPECT_EQ(c.Bleed, k.wantBleed);
        EXPECT_EQ(f.battle.State.LogText.Text(), test::LogEntry(100, "Upkeep phase.") + k.log);
        // A null notice stands for an empty list, so the comparison also proves that no notice was
        // shown. It is tested first because a std::string must not be built from a null pointer.
        const std::vector<std::string> notices =
            k.notice == nullptr ? std::vector<std::string>{}
                                : std::vector<std::string>{"Notice: " + std::string(k.notice) + " [VESK]"};
        EXPECT_EQ(f.screen.CallsOf("Notice"), notices);
    }
}

}  // namespace
}  // namespace vesk
