/*
 * Drives the attack form without a window: each test fills in battle records, scripts the dice,
 * opens the form and then checks its terms, its total and what it writes back to the records.
 * AttackFixture supplies the combatants and the opening sequence, in which the roll must be queued
 * before Activate draws it. The AttackDefaults table covers what the form loads on opening; the
 * single tests after it cover choosing, typing, ticking, rolling, taking and cancelling. Expected
 * totals are mostly written as sums, so that each term's share can be seen.
 */
#include "actions/AttackForm.h"
#include "support/Fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace vesk {
namespace {

// Borin (row 1) acts; Orc (row 2) is the defender he attacked last.
struct AttackFixture : test::Fixture {
    // The order of these calls fixes the rows as 1, 2 and 3, and the cases below rely on it where
    // they write a bare ParryAt of 1 or 3. The form's Choose methods count from 0 instead, hence
    // the "- 1" in their arguments.
    int borin = AddCombatant("Borin");
    int orc = AddCombatant("Orc");
    int troll = AddCombatant("Troll");
    AttackForm form{context};

    AttackFixture() {
        battle.State.Phase = 5;
        battle.State.Acting_Combatant = borin;
        battle.combatant(borin).LastDefender = static_cast<std::int16_t>(orc);
    }
    // Opens the form as the Attack command does, with the given open-ended roll.
    void Open(int roll = 50) {
        // Queued first, because Activate takes its roll from the script. A failed ASSERT_TRUE here
        // leaves only this helper, and the calling test runs on.
        dice.Add(roll);
        form.MarkForOpening();
        ASSERT_TRUE(form.Activate());
    }
};

// One opening of the form: setup changes the two records beforehand, and terms lists just the
// entries that the case is about.
struct DefaultsCase {
    const char* what;
    std::function<void(Combatant& attacker, Combatant& defender)> setup;
    int total;                                                     // with a roll of 50
    std::vector<std::tuple<AttackTerm, bool, std::string>> terms;  // ticked, text
};

// GoogleTest finds this by its name and prints the case's description instead of the raw bytes of
// the struct.
void PrintTo(const DefaultsCase& c, std::ostream* os) {
    *os << c.what;
}

class AttackDefaults : public ::testing::TestWithParam<DefaultsCase> {};

TEST_P(AttackDefaults, LoadFromTheRecords) {
    const DefaultsCase& c = GetParam();
    AttackFixture f;
    c.setup(f.battle.combatant(f.borin), f.battle.combatant(f.orc));
    f.Open(50);
    EXPECT_EQ(f.form.Total(), c.total);
    for (const auto& [term, ticked, text] : c.terms) {
        // Names the term in a failure message, since the same lines run for each entry.
        SCOPED_TRACE(static_cast<int>(term));
        EXPECT_EQ(f.form.Ticked(term), ticked);
        // On loading, a term's box can be edited exactly when the term is ticked, so one expected
        // value serves for both checks.
        EXPECT_EQ(f.form.Enabled(term), ticked);
        EXPECT_EQ(f.form.Text(term), text);
    }
}

using T = AttackTerm;
// The first case shows the form at rest: Stunned and Surprise display their "+20" even while
// unticked, yet the total stays at the roll of 50. The later cases name only the terms that their
// setup affects.
const std::vector<DefaultsCase> kDefaults = {

    DefaultsCase{"all defaults give the roll",
                 [](Combatant&, Combatant&) {},
                 50,
                 {{T::OB, true, "0"},
                  {T::AttackerParry, false, ""},
                  {T::Penalty, true, "0"},
                  {T::RangeMod, false, ""},
                  {T::AttackerOther, false, ""},
                  {T::Stunned, false, "+20"},
                  {T::Surprise, false, "+20"},
                  {T::DB, true, "0"},
                  {T::DefenderParry, false, ""},
                  {T::Position, true, "0 (Front)"},
                  {T::Cover, true, "0 (None)"},
                  {T::DefenderOther, false, ""}}},
    DefaultsCase{"offence and defence from the records",
                 [](Combatant& a, Combatant& d) {
                     // Signs differ between the boxes. The DB is shown with its effect on the
                     // total, so 30 appears as "-30", while parries are shown as plain numbers and
                     // subtracted. Here that gives 50 + 60 - 20 - 30 - 10 = 50.
                     a.LastOB = 60;
                     a.Parry = 20;
                     d.DB = 30;
                     d.Parry = 10;
                     // Row 1 is Borin, the attacker, so this parry is aimed at him and counts.
                     d.ParryAt = 1;
                 },
                 50 + 60 - 20 - 30 - 10,
                 {{T::OB, true, "60"},
                  {T::AttackerParry, true, "20"},
                  {T::DB, true, "-30"},
                  {T::DefenderParry, true, "10"}}},
    DefaultsCase{"a negative DB shows as a bonus",
                 [](Combatant&, Combatant& d) { d.DB = -10; },
                 60,
                 {{T::DB, true, "+10"}}},
    DefaultsCase{"a stunned defender keeps DB and parry",
                 [](Combatant&, Combatant& d) {
                     // Ordinary stuns only add the 20: 50 + 20 - 30 - 10 = 30.
                     d.Stuns = 2;
                     d.DB = 30;
                     d.Parry = 10;
                     d.ParryAt = 1;
                 },
                 50 + 20 - 30 - 10,
                 {{T::Stunned, true, "+20"}, {T::DB, true, "-30"}, {T::DefenderParry, true, "10"}}},
    DefaultsCase{"a stunned defender without parry has no defence",
                 [](Combatant&, Combatant& d) {
                     // With the same DB and parry as the case before, this kind of stun unticks
                     // and empties both terms, leaving 50 + 20.
                     d.StunNoParries = 1;
                     d.DB = 30;
                     d.Parry = 10;
                     d.ParryAt = 1;
                 },
                 70,
                 {{T::Stunned, true, "+20"}, {T::DB, false, ""}, {T::DefenderParry, false, ""}}},
    DefaultsCase{"a defender parrying somebody else does not parry this attack",
                 [](Combatant&, Combatant& d) {
                     d.Parry = 25;
                     // Row 3 is the Troll, so the parry of 25 stays out of Borin's attack.
                     d.ParryAt = 3;
                 },
                 50,
                 {{T::DefenderParry, false, ""}}},
    DefaultsCase{"a penalty sum of 5 shows with a plus",
                 [](Combatant& a, Combatant&) { a.Penalty = 5; },
                 55,
                 {{T::Penalty, true, "+5"}}},
    DefaultsCase{"penalty, hit points and the first temporary entry cancel out",
                 [](Combatant& a, Combatant&) {
                     a.Penalty = 20;
                     a.CurHp = 8;  // of 20: -20
                 },
                 50,
                 {{T::Penalty, true, "0"}}},
    DefaultsCase{"only the first temporary entry counts",
                 [](Combatant& a, Combatant&) {
                     a.Penalty = -10;
                     // Entries are separated by commas. The leading -10 joins the Penalty of -10
                     // to make -20; had the 30 counted as well, the term would show +10 and the
                     // total would be 60.
                     a.BonusPenalty = "-10 2,30 1,";
                 },
                 30,
                 {{T::Penalty, true, "-20"}}}};

INSTANTIATE_TEST_SUITE_P(Cases, AttackDefaults, ::testing::ValuesIn(kDefaults),
                         [](const ::testing::TestParamInfo<DefaultsCase>& param) {
                             // The index serves as the name because GoogleTest wants names that
                             // are unique and free of blanks, which the descriptions are not.
                             return std::to_string(param.index);
                         });

// Each block starts from a fresh fixture, because opening the form writes the defender it settled
// on into the attacker's LastDefender.
TEST(AttackForm, OpensAgainstTheLastDefenderThenTheParryTargetThenTheFirst) {
    {
        AttackFixture f;
        // The parry target is set as well as the last defender, so the block proves which of the
        // two wins.
        f.battle.combatant(f.borin).ParryAt = static_cast<std::int16_t>(f.troll);
        f.Open();
        EXPECT_EQ(f.form.DefenderRow(), f.orc);
    }
    {
        AttackFixture f;
        // A LastDefender of 0 means nobody, since rows start at 1.
        f.battle.combatant(f.borin).LastDefender = 0;
        f.battle.combatant(f.borin).ParryAt = static_cast<std::int16_t>(f.troll);
        f.Open();
        EXPECT_EQ(f.form.DefenderRow(), f.troll);
        // The fallback is stored at once, without any choice by the user.
        EXPECT_EQ(f.battle.combatant(f.borin).LastDefender, f.troll);
    }
    {
        // Nobody to go by: the first in the table, even when that is the attacker himself.
        AttackFixture f;
        f.battle.combatant(f.borin).LastDefender = 0;
        f.Open();
        EXPECT_EQ(f.form.AttackerRow(), f.borin);
        EXPECT_EQ(f.form.DefenderRow(), f.borin);
        EXPECT_EQ(f.battle.combatant(f.borin).LastDefender, f.borin);
    }
    {
        // A row left over from a deleted combatant is not a defender.
        AttackFixture f;
        // Only three rows exist, so 77 points past the table and the choice falls through to the
        // first row.
        f.battle.combatant(f.borin).LastDefender = 77;
        f.Open();
        EXPECT_EQ(f.form.DefenderRow(), 1);
    }
}

TEST(AttackForm, ShowsNamesStatusArmourAndAttacks) {
    AttackFixture f;
    f.battle.combatant(f.borin).Attacks = "Broadsword 60";
    f.battle.combatant(f.orc).AT = 13;
    f.battle.combatant(f.orc).Stuns = 1;
    // The form keeps only the leading number of the battle's WS text.
    f.battle.State.WsText = "7 phases";
    f.Open(50);
    EXPECT_EQ(f.form.Names(), (std::vector<std::string>{"Borin", "Orc", "Troll"}));
    EXPECT_EQ(f.form.AttacksText(), "Broadsword 60");
    EXPECT_EQ(f.form.DefenderStatus(), "stunned");
    EXPECT_EQ(f.form.AttackerStatus(), "");
    EXPECT_EQ(f.form.ArmourText(), "13");
    EXPECT_EQ(f.form.WsText(), "7");
    EXPECT_EQ(f.form.DamageNote().Rtf(), "");
    EXPECT_EQ(f.form.OpenMarker(), "");
}

TEST(AttackForm, OpenEndedRollAtTheTopOnly) {
    AttackFixture f;
    // Both 97 and 96 are high enough to roll again and add, and the 10 ends the chain: 97 + 96 +
    // 10 = 203.
    f.dice.Add({97, 96, 10});
    f.form.MarkForOpening();
    f.form.Activate();
    EXPECT_EQ(f.form.RollText(), "203");
    f.dice.Add(3);  // low rolls are not open
    // A new roll replaces the old one: the total is 3, not 206.
    f.form.Roll();
    EXPECT_EQ(f.form.RollText(), "3");
    EXPECT_EQ(f.form.Total(), 3);
}

TEST(AttackForm, PositionAndCoverCountTheirLeadingNumber) {
    struct Case {
        int position;
        std::string cover;
        int total;
    };
    // Choice 2 is worth 35 and choice 5 is worth -30, so the first two totals are 35 and -5.
    // "behind a wall" has no leading number and counts 0, which leaves the 15 of choice 1 to make
    // 65.
    for (const Case& c : {Case{2, "-50 (Half)", 50 + 35 - 50}, Case{5, "-25", 50 - 30 - 25},
                          Case{1, "behind a wall", 65}, Case{0, "", 50}}) {
        AttackFixture f;
        f.Open(50);
        f.form.ChoosePosition(c.position);
        f.form.SetText(AttackTerm::Cover, c.cover);
        EXPECT_EQ(f.form.Text(AttackTerm::Position), kPositionItems[static_cast<std::size_t>(c.position)]);
        EXPECT_EQ(f.form.Total(), c.total) << c.cover;
    }
}

TEST(AttackForm, EveryTermCountsOnlyWhileTickedWithItsSign) {
    AttackFixture f;
    f.Open(50);
    // Only the two parries carry -1, since a parry is typed as a plain number and taken off. A DB
    // is typed with its own sign, so 7 there raises the total.
    const std::vector<std::pair<AttackTerm, int>> terms = {
        {T::OB, 1}, {T::AttackerParry, -1}, {T::Penalty, 1},      {T::RangeMod, 1}, {T::AttackerOther, 1},
        {T::DB, 1}, {T::DefenderParry, -1}, {T::DefenderOther, 1}};
    for (const auto& [term, sign] : terms) {
        SCOPED_TRACE(static_cast<int>(term));
        // Ticking comes before typing here, and the term under test is the only one that moves the
        // total away from 50.
        f.form.SetTicked(term, true);
        f.form.SetText(term, "7");
        EXPECT_EQ(f.form.Total(), 50 + 7 * sign);
        f.form.SetTicked(term, false);
        EXPECT_EQ(f.form.Total(), 50);
        EXPECT_FALSE(f.form.Enabled(term));
        EXPECT_EQ(f.form.Text(term), "7");  // unticking keeps the text
        f.form.SetText(term, "0");
    }
    for (AttackTerm term : {T::Stunned, T::Surprise}) {
        f.form.SetTicked(term, true);
        EXPECT_EQ(f.form.Total(), 70);
        f.form.SetText(term, "100");  // the fixed terms cannot be typed over
        EXPECT_EQ(f.form.Total(), 70);
        f.form.SetTicked(term, false);
    }
    // A choice made while the term is unticked is remembered but not counted; ticking it again
    // brings in its 50 and the total goes from 50 to 100.
    f.form.SetTicked(T::Position, false);
    f.form.ChoosePosition(4);
    EXPECT_EQ(f.form.Total(), 50);
    f.form.SetTicked(T::Position, true);
    EXPECT_EQ(f.form.Total(), 100);
}

TEST(AttackForm, RoundsAndClampsAfterEveryStep) {
    AttackFixture f;
    f.Open(50);
    // 11 + 0.5 rounds to 12, and 12 - 0.5 to 12 again; rounding once at the end would give 11.
    f.form.SetRollText("11");
    f.form.SetText(T::OB, "0.5");
    f.form.SetText(T::Penalty, "-0.5");
    EXPECT_EQ(f.form.Total(), 12);
    // Clamped at each step: the DB brings the total back down from the top of the range.
    f.form.SetRollText("32767");
    // The OB is added before the DB. 32767 + 100 is cut to 32767, and the DB then takes off 100 to
    // give 32667; clamping only at the end would leave 32767.
    f.form.SetText(T::OB, "100");
    f.form.SetText(T::Penalty, "0");
    f.form.SetText(T::DB, "-100");
    EXPECT_EQ(f.form.Total(), 32667);
    // The lower end is held too, at the smallest value of a signed 16-bit number.
    f.form.SetRollText("-99999");
    f.form.SetText(T::OB, "0");
    f.form.SetText(T::DB, "0");
    EXPECT_EQ(f.form.Total(), -32768);
    EXPECT_EQ(f.form.TotalText(), "-32768");
    // A lone sign and an empty roll box read 0.
    f.form.SetRollText("-");
    EXPECT_EQ(f.form.Total(), 0);
}

TEST(AttackForm, TickingMovesTheFocusOnlyWhenTicked) {
    AttackFixture f;
    f.Open();
    // The result of SetTicked tells the caller whether to move the focus into the term's box.
    EXPECT_TRUE(f.form.SetTicked(T::RangeMod, true));
    EXPECT_TRUE(f.form.Enabled(T::RangeMod));
    EXPECT_FALSE(f.form.SetTicked(T::RangeMod, false));
}

TEST(AttackForm, WritesLastObAndLastDefenderAsTheyChange) {
    AttackFixture f;
    f.Open();
    // The record holds a whole number, so the text is rounded on its way there, and the 99999
    // typed next is cut to 32767. Neither waits for Take.
    f.form.SetText(T::OB, "45.5");
    EXPECT_EQ(f.battle.combatant(f.borin).LastOB, 46);
    f.form.SetText(T::OB, "99999");
    EXPECT_EQ(f.battle.combatant(f.borin).LastOB, 32767);
    f.form.ChooseDefender(f.troll - 1);
    EXPECT_EQ(f.battle.combatant(f.borin).LastDefender, f.troll);
    // Another attacker: his own OB and parry, and the defender's parry judged against him.
    Combatant& orc = f.battle.combatant(f.orc);
    // The records are changed while the form is open; choosing the attacker is what loads them
    // into the boxes.
    orc.LastOB = 35;
    orc.Parry = 5;
    f.battle.combatant(f.troll).Parry = 15;
    // The Troll is the current defender and parries the Orc, so his parry gets ticked once the Orc
    // becomes the attacker.
    f.battle.combatant(f.troll).ParryAt = static_cast<std::int16_t>(f.orc);
    f.form.ChooseAttacker(f.orc - 1);
    EXPECT_EQ(f.form.Text(T::OB), "35");
    EXPECT_EQ(f.form.Text(T::AttackerParry), "5");
    EXPECT_TRUE(f.form.Ticked(T::DefenderParry));
    EXPECT_EQ(f.form.Text(T::DefenderParry), "15");
    f.form.SetText(T::OB, "40");
    EXPECT_EQ(orc.LastOB, 40);
    // Typing 40 went to the Orc alone, and Borin still has the value typed while he was the
    // attacker.
    EXPECT_EQ(f.battle.combatant(f.borin).LastOB, 32767);
}

// Choosing another attacker judges the defender's parry afresh, but a defender stunned without
// parry still cannot parry, even the attacker it was parrying.
TEST(AttackForm, AStunnedDefenderWithoutParryNeverParriesAnotherAttacker) {
    AttackFixture f;
    Combatant& orc = f.battle.combatant(f.orc);
    orc.StunNoParries = 1;
    orc.Parry = 10;
    // The parry is aimed at the Troll, so choosing him as attacker would tick it if the stun did
    // not forbid it.
    orc.ParryAt = static_cast<std::int16_t>(f.troll);
    orc.DB = 30;
    f.Open(50);
    f.form.ChooseAttacker(f.troll - 1);
    EXPECT_FALSE(f.form.Ticked(T::DefenderParry));
    EXPECT_FALSE(f.form.Enabled(T::DefenderParry));
    EXPECT_EQ(f.form.Text(T::DefenderParry), "");
    EXPECT_FALSE(f.form.Ticked(T::DB));
    // Just the 20 for the stun is added; neither the DB of 30 nor the parry of 10 is taken off.
    EXPECT_EQ(f.form.Total(), 50 + 20);
    // Once the stun is gone the same choice parries as usual.
    orc.StunNoParries = 0;
    // Going by way of Borin makes the return to the Troll a real change of attacker, judged
    // against the record as it is now.
    f.form.ChooseAttacker(f.borin - 1);
    f.form.ChooseAttacker(f.troll - 1);
    EXPECT_TRUE(f.form.Ticked(T::DefenderParry));
    EXPECT_EQ(f.form.Text(T::DefenderParry), "10");
}

TEST(AttackForm, WarnsWhenTheParryIsNotBelowThePositiveOb) {
    struct Case {
        std::string ob, parry;
        bool obTicked, warns;
    };
    const std::string warning = "Notice: Warning: the parry should be less than your OB. [VESK]";
    // The boundary lies at equality: a parry of 50 against an OB of 50 warns and 49 does not. An
    // OB of 0, or one that is unticked, gives no warning whatever the parry.
    for (const Case& c :
         {Case{"50", "50", true, true}, Case{"50", "60", true, true}, Case{"50", "49", true, false},
          Case{"0", "10", true, false}, Case{"50", "50", false, false}}) {
        AttackFixture f;
        f.Open();
        f.form.SetTicked(T::AttackerParry, true);
        f.form.SetText(T::AttackerParry, c.parry);
        f.form.SetText(T::OB, c.ob);
        f.form.SetTicked(T::OB, c.obTicked);
        // Kept to show that leaving the box may warn but does not alter the total.
        const std::string before = f.form.TotalText();
        f.form.LeaveAttackerParry();
        EXPECT_EQ(f.screen.CallsOf("Notice").size(), c.warns ? 1u : 0u) << c.ob << " " << c.parry;
        if (c.warns) {
            EXPECT_EQ(f.screen.CallsOf("Notice")[0], warning);
        }
        EXPECT_EQ(f.form.TotalText(), before);
    }
}

TEST(AttackForm, TakeStoresTheParriesOfBothSides) {
    struct Case {
        const char* what;
        bool attackerTicked;
        std::string attackerParry;
        int attackerParryAfter, attackerParryAt;
        bool defenderTicked;
        std::string defenderParry;
        int defenderParryAfter, defenderParryAt;
    };
    // The numbers after each text are the Parry and ParryAt expected in the record. A parry that
    // comes to 0 also clears ParryAt, be it typed as 0, unticked or a lone "-". The 2.5 becomes 2,
    // as halves go to the even number.
    for (const Case& c : {Case{"both parry", true, "15", 15, 2, true, "10", 10, 1},
                          Case{"a parry of 0 parries nobody", true, "0", 0, 0, true, "0", 0, 0},
                          Case{"unticked terms clear the parry", false, "15", 0, 0, false, "10", 0, 0},
                          Case{"rounded", true, "2.5", 2, 2, true, "-", 0, 0}}) {
        SCOPED_TRACE(c.what);
        AttackFixture f;
        // Both sides start with a parry against the Troll, so a value that Take failed to
        // overwrite or clear would show up in the checks.
        f.battle.combatant(f.borin).Parry = 30;
        f.battle.combatant(f.borin).ParryAt = static_cast<std::int16_t>(f.troll);
        f.battle.combatant(f.orc).Parry = 20;
        f.battle.combatant(f.orc).ParryAt = static_cast<std::int16_t>(f.troll);
        f.Open();
        EXPECT_FALSE(f.form.Ticked(T::DefenderParry));  // Orc was parrying the troll
        f.form.SetTicked(T::AttackerParry, c.attackerTicked);
        f.form.SetText(T::AttackerParry, c.attackerParry);
        f.form.SetTicked(T::DefenderParry, c.defenderTicked);
        f.form.SetText(T::DefenderParry, c.defenderParry);
        f.form.SetWsText("12.4");
        EXPECT_TRUE(f.form.Take());
        EXPECT_EQ(f.battle.combatant(f.borin).Parry, c.attackerParryAfter);
        EXPECT_EQ(f.battle.combatant(f.borin).ParryAt, c.attackerParryAt);
        EXPECT_EQ(f.battle.combatant(f.orc).Parry, c.defenderParryAfter);
        EXPECT_EQ(f.battle.combatant(f.orc).ParryAt, c.defenderParryAt);
        // The WS cost goes back to the battle rounded, 12.4 as "12".
        EXPECT_EQ(f.battle.State.WsText, "12");
        EXPECT_FALSE(f.form.Cancelled());
    }
}

TEST(AttackForm, ALaterActivationKeepsEverythingEntered) {
    AttackFixture f;
    f.Open(50);
    f.form.SetText(T::OB, "33");
    f.form.SetTicked(T::Surprise, true);
    f.form.ChooseDefender(f.troll - 1);
    f.form.SetWsText("9");
    f.form.SetDamageNote(", defender damaged (3 Hp)");
    // Open already used up the mark set by MarkForOpening, so this Activate reports false and
    // reloads nothing.
    EXPECT_FALSE(f.form.Activate());  // no roll is taken either: the dice script is empty
    EXPECT_EQ(f.form.Text(T::OB), "33");
    EXPECT_TRUE(f.form.Ticked(T::Surprise));
    EXPECT_EQ(f.form.DefenderRow(), f.troll);
    EXPECT_EQ(f.form.WsText(), "9");
    EXPECT_EQ(f.form.RollText(), "50");
    // The Troll has no DB or parry set, so only the typed OB of 33 and the 20 for surprise join
    // the roll: 103.
    EXPECT_EQ(f.form.Total(), 50 + 33 + 20);
    EXPECT_EQ(f.form.DamageNote().Rtf(), ", defender damaged (3 Hp)");
    // Cancel returns false where Take returns true, and Cancelled tells the two endings apart
    // afterwards.
    EXPECT_FALSE(f.form.Cancel());
    EXPECT_TRUE(f.form.Cancelled());
}

}  // namespace
}  // namespace vesk
