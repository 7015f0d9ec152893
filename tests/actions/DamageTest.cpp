/*
 * Follows damage from the boxes a person types into to the combatants' records and the log.
 * ApplyDamage takes the target's row, the attacker's row (0 for nobody) and the box texts, changes
 * the records and returns the phrases for the log. DamageFromMainWindow opens the form on the
 * selected combatant, applies the entry after OK to the chosen target with the acting combatant as
 * attacker, logs the phrases if there are any and refreshes the screen. The tests script the
 * dialog as a handler, which has to be in place before the command is called.
 */
#include "actions/BeginEnd.h"
#include "actions/Damage.h"
#include "actions/DamageForm.h"
#include "actions/FileCommands.h"
#include "actions/ListOps.h"
#include "storage/BattleFile.h"
#include "support/Fixture.h"
#include "support/LogRtf.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

using B = DamageBox;

const std::string kOut = test::LogBold("out!");
// What WorkedEntry must produce: hits 12 and bonus hits 3 are logged as one sum, 15. The
// comparison is exact, so blanks and the order of the pieces count.
const std::string kWorkedPhrases =
    "15 Hp, 2 bleeding, 1 stun, 2 stun/no-parries, 1 lost init, 1 round of must parry at -20, 3 rounds "
    "at-10, at -5, attacker at +10 for 1 action";

DamageEntry Entry(std::initializer_list<std::pair<DamageBox, std::string>> boxes) {
    DamageEntry entry;
    for (const auto& [box, text] : boxes) entry[box] = text;
    return entry;
}

DamageEntry WorkedEntry() {
    return Entry({{B::Hits, "12"},
                  {B::BonusHits, "3"},
                  {B::Bleeding, "2"},
                  {B::Stuns, "1"},
                  {B::StunNoParries, "2"},
                  {B::LostInits, "1"},
                  {B::MustParryRounds, "1"},
                  {B::MustParryAmount, "-20"},
                  {B::TmpRounds, "3"},
                  {B::TmpAmount, "-10"},
                  {B::Penalty, "-5"},
                  {B::AttackerRounds, "1"},
                  {B::AttackerAmount, "+10"}});
}

// Types an entry into the form as a person would and presses OK.
std::function<bool(DamageForm&)> Typing(const DamageEntry& entry, int target = -2) {
    // The handler runs later, so it keeps copies of the entry and the target. The default -2
    // leaves the target as the form opened it; -1 would not do, because that is the form's own
    // position for no target.
    return [entry, target](DamageForm& form) {
        if (target != -2) form.ChooseTarget(target);
        for (int i = 0; i < kDamageBoxCount; ++i)
            if (!entry.texts[static_cast<std::size_t>(i)].empty())
                form.SetText(static_cast<DamageBox>(i), entry.texts[static_cast<std::size_t>(i)]);
        return form.Ok();
    };
}

struct DamageFixture : test::Fixture {
    // Members are initialised in this order, which makes Borin row 1 and the Orc row 2. The Orc
    // starts at 30 of 30 Hp, the figure the expected values below count from.
    int borin = AddCombatant("Borin");
    int orc = AddCombatant("Orc", 30, 30);
};

TEST(ApplyDamage, WorkedExamplePhraseForPhrase) {
    DamageFixture f;
    Combatant& orc = f.battle.combatant(f.orc);
    orc.MustParry = "-20 2,";  // merged with the new entry of the same amount
    orc.Penalty = 10;
    const std::string phrases = ApplyDamage(f.context, f.orc, f.borin, WorkedEntry()).Rtf();
    EXPECT_EQ(phrases, kWorkedPhrases);
    // 30 less 15. The penalty box adds to what is there, 10 and -5 making 5, and the must parry
    // rounds of equal amount add up, 2 and 1 making 3.
    EXPECT_EQ(orc.CurHp, 15);
    EXPECT_EQ(orc.Bleed, 2);
    EXPECT_EQ(orc.Stuns, 1);
    EXPECT_EQ(orc.StunNoParries, 2);
    EXPECT_EQ(orc.LostInits, 1);
    EXPECT_EQ(orc.Penalty, 5);
    EXPECT_EQ(orc.MustParry, "-20 3,");
    EXPECT_EQ(orc.BonusPenalty, "-10 3,");
    EXPECT_EQ(f.battle.combatant(f.borin).BonusPenalty, "10 1,");
    EXPECT_TRUE(f.screen.CallsOf("Notice").empty());
}

TEST(ApplyDamage, EachBoxAloneGivesItsPhrase) {
    struct Case {
        DamageEntry entry;
        std::string phrases;
        std::function<void(const Combatant& target, const Combatant& attacker)> check;
    };
    // Hits are added up as numbers, so "02" is logged as 2, and 5 with -5 leaves no phrase, while
    // a box such as bleeding logs its text as typed, sign included. The singular is for exactly 1:
    // -1 gives "stuns". A temporary or attacker modifier needs both its boxes, rounds and amount,
    // or it leaves no trace; must parry differs, as rounds alone count with amount 0 and are
    // stored as "0 2,".
    const std::vector<Case> cases = {
        {Entry({{B::Hits, "02"}}), "2 Hp",
         [](const Combatant& t, const Combatant&) { EXPECT_EQ(t.CurHp, 28); }},
        {Entry({{B::Hits, "5"}, {B::BonusHits, "-5"}}), "",
         [](const Combatant& t, const Combatant&) { EXPECT_EQ(t.CurHp, 30); }},
        {Entry({{B::Hits, "-4"}}), "-4 Hp",
         [](const Combatant& t, const Combatant&) { EXPECT_EQ(t.CurHp, 34); }},
        {Entry({{B::Bleeding, "+2"}}), "+2 bleeding",
         [](const Combatant& t, const Combatant&) { EXPECT_EQ(t.Bleed, 3); }},
        {Entry({{B::Bleeding, "-1"}}), "-1 bleeding",
         [](const Combatant& t, const Combatant&) { EXPECT_EQ(t.Bleed, 0); }},
        {Entry({{B::Stuns, "1"}}), "1 stun", nullptr},
        {Entry({{B::Stuns, "2"}}), "2 stuns",
         [](const Combatant& t, const Combatant&) { EXPECT_EQ(t.Stuns, 2); }},
        {Entry({{B::Stuns, "-1"}}), "-1 stuns", nullptr},
        {Entry({{B::StunNoParries, "1"}}), "1 stun/no-parry", nullptr},
        {Entry({{B::StunNoParries, "2"}}), "2 stun/no-parries", nullptr},
        {Entry({{B::LostInits, "1"}}), "1 lost init", nullptr},
        {Entry({{B::LostInits, "3"}}), "3 lost inits",
         [](const Combatant& t, const Combatant&) { EXPECT_EQ(t.LostInits, 3); }},
        {Entry({{B::MustParryRounds, "2"}}), "2 rounds of must parry",
         [](const Combatant& t, const Combatant&) { EXPECT_EQ(t.MustParry, "0 2,"); }},
        {Entry({{B::MustParryAmount, "-20"}}), "",
         [](const Combatant& t, const Combatant&) { EXPECT_EQ(t.MustParry, ""); }},
        {Entry({{B::TmpRounds, "2"}}), "",
         [](const Combatant& t, const Combatant&) { EXPECT_EQ(t.BonusPenalty, ""); }},
        {Entry({{B::TmpRounds, "1"}, {B::TmpAmount, "+5"}}), "1 round at+5",
         [](const Combatant& t, const Combatant&) { EXPECT_EQ(t.BonusPenalty, "5 1,"); }},
        {Entry({{B::Penalty, "+10"}}), "at +10",
         [](const Combatant& t, const Combatant&) { EXPECT_EQ(t.Penalty, 10); }},
        {Entry({{B::AttackerRounds, "2"}, {B::AttackerAmount, "5"}}), "attacker at 5 for 2 actions",
         [](const Combatant& t, const Combatant& a) {
             EXPECT_EQ(a.BonusPenalty, "5 2,");
             EXPECT_EQ(t.BonusPenalty, "");
         }},
        {Entry({{B::AttackerRounds, "2"}}), "",
         [](const Combatant&, const Combatant& a) { EXPECT_EQ(a.BonusPenalty, ""); }},
    };
    for (const Case& c : cases) {
        DamageFixture f;
        // One point of bleeding to start with lets the cases show a signed change: "+2" leads to 3
        // and "-1" to 0.
        f.battle.combatant(f.orc).Bleed = 1;
        const std::string phrases = ApplyDamage(f.context, f.orc, f.borin, c.entry).Rtf();
        EXPECT_EQ(phrases, c.phrases);
        if (c.check) c.check(f.battle.combatant(f.orc), f.battle.combatant(f.borin));
    }
}

TEST(ApplyDamage, AnEmptyEntryChangesNothing) {
    DamageFixture f;
    f.battle.combatant(f.orc).MustParry = "-10 1,";
    const Combatant before = f.battle.combatant(f.orc);
    EXPECT_EQ(ApplyDamage(f.context, f.orc, f.borin, DamageEntry{}).Rtf(), "");
    EXPECT_EQ(f.battle.combatant(f.orc), before);
    // Not even a Refresh: showing the battle is left to the command that calls ApplyDamage.
    EXPECT_TRUE(f.screen.calls.empty());
}

TEST(ApplyDamage, ACombatantAtZeroOrBelowIsOut) {
    struct Case {
        int curHp;
        DamageEntry entry;
        std::string phrases;
    };
    // What counts is the Hp after the entry. From 30, 30 hits leave 0 and the Orc is out; at 0 an
    // empty entry says so again; from -5, -3 hits lead to -2, still out; from 1 they lead to 4,
    // and no notice appears. The out piece follows the hits and comes before the stun.
    for (const Case& c : {Case{30, Entry({{B::Hits, "30"}, {B::Stuns, "1"}}), "30 Hp, " + kOut + ", 1 stun"},
                          Case{0, DamageEntry{}, kOut}, Case{-5, Entry({{B::Hits, "-3"}}), "-3 Hp, " + kOut},
                          Case{1, Entry({{B::Hits, "-3"}}), "-3 Hp"}}) {
        DamageFixture f;
        f.battle.combatant(f.orc).CurHp = static_cast<std::int16_t>(c.curHp);
        EXPECT_EQ(ApplyDamage(f.context, f.orc, 0, c.entry).Rtf(), c.phrases);
        const bool out = c.phrases.find(kOut) != std::string::npos;
        EXPECT_EQ(f.screen.calls,
                  out ? std::vector<std::string>{"Notice: Orc is out! [VESK]"} : std::vector<std::string>{});
    }
}

TEST(ApplyDamage, SumsStopAtTheEndsOfTheRange) {
    DamageFixture f;
    Combatant& orc = f.battle.combatant(f.orc);
    // Each field starts within a few points of a 16-bit limit. The hits are capped at 32767, and
    // -32760 less that would wrap round to 9 in 16 bits, a combatant still standing, so the sum
    // has to stop at -32768. The bleeding phrase gives the 20 that was typed, though the field
    // rises by just 7.
    orc.CurHp = -32760;
    orc.Bleed = 32760;
    orc.Penalty = -32760;
    const std::string phrases =
        ApplyDamage(f.context, f.orc, 0,
                    Entry({{B::Hits, "99999"}, {B::Bleeding, "20"}, {B::Penalty, "-20"}}))
            .Rtf();
    EXPECT_EQ(orc.CurHp, -32768);
    EXPECT_EQ(orc.Bleed, 32767);
    EXPECT_EQ(orc.Penalty, -32768);
    EXPECT_EQ(phrases, "32767 Hp, " + kOut + ", 20 bleeding, at -20");
}

TEST(ApplyDamage, TypedTextIsMadeSafeForTheLog) {
    DamageFixture f;
    const std::string phrases = ApplyDamage(f.context, f.orc, 0, Entry({{B::Bleeding, "2{x}"}})).Rtf();
    // The log is RTF, where braces open and close groups. The bleeding phrase repeats the typed
    // text, so its braces have to be escaped or they would change the structure of the log.
    EXPECT_EQ(phrases, "2\\{x\\} bleeding");
}

TEST(DamageFromMainWindow, LogsItsOwnEntryAndGivesTheBonusToTheActingCombatant) {
    DamageFixture f;
    // The Troll acts while Borin stands in row 1, so a bonus given to the first row rather than to
    // the actor would be noticed.
    const int troll = f.AddCombatant("Troll");
    f.battle.State.Phase = 12;
    f.battle.State.Acting_Combatant = troll;
    f.battle.State.SelectedIndex = static_cast<std::int16_t>(f.orc - 1);
    DamageForm* seen = nullptr;
    f.screen.damageDialog = [&](DamageForm& form) {
        seen = &form;
        EXPECT_EQ(form.Names(), (std::vector<std::string>{"Borin", "Orc", "Troll"}));
        EXPECT_EQ(form.TargetPosition(), f.orc - 1);
        EXPECT_TRUE(form.AttackerEnabled());
        return Typing(WorkedEntry())(form);
    };
    DamageFromMainWindow(f.context);
    // Without this, a command that opened no dialog would skip the handler's checks unnoticed; the
    // pointer itself is not followed.
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(f.battle.State.LogText.Text(),
              test::LogEntryStart(12) + "Orc damaged (" + kWorkedPhrases + ")\\par ");
    EXPECT_EQ(f.battle.combatant(troll).BonusPenalty, "10 1,");
    EXPECT_EQ(f.battle.combatant(f.borin).BonusPenalty, "");
    EXPECT_EQ(f.battle.combatant(f.orc).MustParry, "-20 1,");
    EXPECT_EQ(f.battle.combatant(f.orc).BonusPenalty, "-10 3,");
    EXPECT_EQ(f.battle.State.Phase, 12);  // damage takes no time
    EXPECT_EQ(f.battle.State.Acting_Combatant, troll);
}

TEST(DamageFromMainWindow, ActsOnTheTargetAndLeavesTheSelectionAlone) {
    DamageFixture f;
    f.battle.State.SelectedIndex = static_cast<std::int16_t>(f.borin - 1);
    f.screen.damageDialog = Typing(Entry({{B::Hits, "30"}, {B::MustParryRounds, "1"}}), f.orc - 1);
    DamageFromMainWindow(f.context);
    // The entry goes to the target's record; the editor stays on the combatant it showed.
    EXPECT_EQ(f.battle.combatant(f.orc).MustParry, "0 1,");
    EXPECT_EQ(f.battle.combatant(f.borin).MustParry, "");
    const std::vector<std::string> expected = {"DamageDialog", "Notice: Orc is out! [VESK]", "Refresh"};
    EXPECT_EQ(f.screen.calls, expected);
    EXPECT_EQ(f.battle.State.SelectedIndex, f.borin - 1);
    EXPECT_EQ(f.battle.State.LogText.Text(),
              test::LogEntryStart(-1) + "Orc damaged (30 Hp, " + kOut + ", 1 round of must parry)\\par ");
}

TEST(DamageFromMainWindow, NothingToLogAndCancelLeaveTheLogAlone) {
    {
        // OK with every box empty yields no phrases, and without phrases no entry is written.
        DamageFixture f;
        f.battle.State.SelectedIndex = static_cast<std::int16_t>(f.orc - 1);
        f.screen.damageDialog = Typing(DamageEntry{});
        DamageFromMainWindow(f.context);
        EXPECT_EQ(f.battle.State.LogText.Text(), "");
        EXPECT_EQ(f.battle.State.SelectedIndex, f.orc - 1);
    }
    {
        DamageFixture f;
        f.battle.State.SelectedIndex = static_cast<std::int16_t>(f.orc - 1);
        const Combatant before = f.battle.combatant(f.orc);
        f.screen.damageDialog = [](DamageForm& form) {
            // What is typed stays in the form until OK: after Cancel the command applies nothing,
            // though it still refreshes once.
            form.SetText(B::Hits, "10");
            return form.Cancel();
        };
        DamageFromMainWindow(f.context);
        EXPECT_EQ(f.battle.combatant(f.orc), before);
        EXPECT_EQ(f.battle.State.LogText.Text(), "");
        EXPECT_EQ(f.screen.calls, (std::vector<std::string>{"DamageDialog", "Refresh"}));
    }
    {
        // Already out: an empty entry says so again and logs the out piece alone.
        DamageFixture f;
        f.battle.combatant(f.orc).CurHp = 0;
        f.battle.State.SelectedIndex = static_cast<std::int16_t>(f.orc - 1);
        f.screen.damageDialog = Typing(DamageEntry{});
        DamageFromMainWindow(f.context);
        EXPECT_EQ(f.battle.State.LogText.Text(),
                  test::LogEntryStart(-1) + "Orc damaged (" + kOut + ")\\par ");
    }
}

TEST(DamageFromMainWindow, NoAttackerBonusWhileNobodyActs) {
    for (int acting : {0, -1}) {  // an upkeep, an event
        DamageFixture f;
        f.battle.State.Phase = 50;
        f.battle.State.Acting_Combatant = acting;
        f.battle.State.SelectedIndex = static_cast<std::int16_t>(f.orc - 1);
        f.screen.damageDialog = [](DamageForm& form) {
            EXPECT_FALSE(form.AttackerEnabled());
            // A greyed box takes no text, so the bonus is stopped in the form already; the hits
            // box below still works and the OK goes through.
            form.SetText(B::AttackerRounds, "1");
            form.SetText(B::AttackerAmount, "10");
            EXPECT_EQ(form.Text(B::AttackerRounds), "");
            form.SetText(B::Hits, "1");
            return form.Ok();
        };
        DamageFromMainWindow(f.context);
        EXPECT_EQ(f.battle.combatant(f.borin).BonusPenalty, "");
        EXPECT_EQ(f.battle.combatant(f.orc).BonusPenalty, "");
        EXPECT_EQ(f.battle.State.LogText.Text(), test::LogEntry(50, "Orc damaged (1 Hp)"));
    }
}

// The last battle's actor is still in Acting_Combatant after New or after opening a file with
// no battle running; between battles the attacker row stays greyed all the same.
TEST(DamageFromMainWindow, NoAttackerBonusBetweenBattles) {
    // Kept for the whole test because the Open case reads the file from it. The roster comes from
    // a battle that was not begun, so opening it leaves none running.
    test::TempFolder folder;
    const std::string roster = folder.File("roster.txt");
    {
        DamageFixture saved;
        test::WriteBytes(roster, BattleFileText(saved.battle));
    }
    struct Case {
        const char* what;
        // Takes the fixture out of its running battle. An ASSERT in here ends just this handler,
        // not the test, so the loop asserts the outcome again.
        std::function<void(DamageFixture&)> leave;
    };
    const Case cases[] = {
        {"after New",
         [](DamageFixture& f) {
             f.screen.yesNoCancelAnswers = {Answer::No};
             ASSERT_TRUE(ZapBattle(f.context));
             ASSERT_TRUE(NewCombatant(f.context));
             ASSERT_TRUE(NewCombatant(f.context));
         }},
        {"after Open of a file without a battle",
         [&roster](DamageFixture& f) {
             f.screen.yesNoCancelAnswers = {Answer::No};
             f.screen.openFileAnswers = {roster};
             OpenBattle(f.context);
         }},
        {"after End",
         [](DamageFixture& f) {
             f.screen.askAnswers = {true};
             BeginEnd(f.context);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DamageFixture f;
        f.battle.State.Phase = 12;
        // Row 1 also exists after each way of leaving, so an old value kept here would still name
        // a real combatant; the attacker row must be greyed because no battle runs, not because
        // nobody is found.
        f.battle.State.Acting_Combatant = f.borin;
        c.leave(f);
        ASSERT_FALSE(f.battle.running());
        ASSERT_EQ(f.battle.CombatantCount, 2);
        f.battle.State.SelectedIndex = 1;
        // Starts as true so that the check below also fails if no dialog was shown.
        bool offered = true;
        f.screen.damageDialog = [&offered](DamageForm& form) {
            offered = form.AttackerEnabled();
            form.SetText(B::AttackerRounds, "1");
            form.SetText(B::AttackerAmount, "10");
            form.SetText(B::Hits, "1");
            return form.Ok();
        };
        DamageFromMainWindow(f.context);
        EXPECT_FALSE(offered);
        EXPECT_EQ(f.battle.combatant(1).BonusPenalty, "");
        EXPECT_EQ(f.battle.combatant(2).BonusPenalty, "");
    }
}

TEST(DamageFromMainWindow, OkIsRefusedUntilATargetIsChosen) {
    DamageFixture f;
    f.battle.State.SelectedIndex = -1;
    int refusals = 0;
    f.screen.damageDialog = [&](DamageForm& form) {
        EXPECT_EQ(form.TargetPosition(), -1);
        form.SetText(B::Hits, "4");
        // Plays a dialog that stays open on a refused OK. The first OK has no target and raises
        // the message; choosing the Orc lets the second one through.
        while (!form.Ok()) {
            ++refusals;
            form.ChooseTarget(f.orc - 1);
        }
        EXPECT_EQ(form.Text(B::Hits), "4");  // the refusal keeps what was typed
        return true;
    };
    DamageFromMainWindow(f.context);
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(f.screen.CallsOf("RuleBroken"),
              std::vector<std::string>{"RuleBroken: " + DamageForm::kNoTargetMessage + " [VESK]"});
    EXPECT_EQ(f.battle.combatant(f.orc).CurHp, 26);
    // Nobody was selected before, so nobody is afterwards.
    EXPECT_EQ(f.battle.State.SelectedIndex, -1);
    EXPECT_EQ(f.screen.calls.back(), "Refresh");
}

TEST(DamageForm, EveryShowingStartsEmpty) {
    test::FakeScreen screen;
    DamageForm form(screen, {"A", "B"}, 1, true);
    form.SetText(B::Hits, "3");
    form.Cancel();
    EXPECT_TRUE(form.Cancelled());
    // Activate clears the boxes and the cancelled mark; until then the mark stays readable after
    // Cancel.
    form.Activate();
    EXPECT_FALSE(form.Cancelled());
    EXPECT_EQ(form.Text(B::Hits), "");
    // Two names allow positions 0 and 1; 5 falls back to -1, no target, and drops the 1 given at
    // construction.
    form.ChooseTarget(5);
    EXPECT_EQ(form.TargetPosition(), -1);
}

}  // namespace
}  // namespace vesk
