// Random battles played command by command, then undone to the start and redone to the end: at
// every point the battle must equal what it was when the game was first there.
#include "actions/BeginEnd.h"
#include "actions/Damage.h"
#include "actions/DamageForm.h"
#include "actions/Editor.h"
#include "actions/EffectEditing.h"
#include "actions/Events.h"
#include "actions/FileCommands.h"
#include "actions/ListOps.h"
#include "actions/MassHeal.h"
#include "actions/Pushback.h"
#include "actions/RefreshFetch.h"
#include "actions/TakeSaveNothing.h"
#include "actions/Undo.h"
#include "actions/Viewer.h"
#include "engine/Fields.h"
#include "engine/History.h"
#include "storage/BattleFile.h"
#include "support/Fixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>
#include <sstream>

namespace vesk {
namespace {

// Everything a step may change, as the records list it: the fields the history keeps field by field,
// those it keeps apart and those it keeps out of the history on purpose, but for the disk's facts.
static_assert(ListedCount<decltype(kStateFieldsApart)> == 2 && ListedCount<decltype(kBattleFieldsApart)> == 3,
              "a field kept apart from the history's field lists needs its own comparison here");

// The places in two field lists of the same record that differ.
template <typename Tied>
std::vector<std::size_t> Differing(const Tied& a, const Tied& b) {
    std::vector<std::size_t> places;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((std::get<I>(a) == std::get<I>(b) ? void() : places.push_back(I)), ...);
    }
    (std::make_index_sequence<std::tuple_size_v<Tied>>{});
    return places;
}

struct Snapshot {
    Battle battle;

    explicit Snapshot(const Battle& from) : battle(from) {}
    bool operator==(const Snapshot& other) const { return Difference(other).empty(); }

    // What differs, for the failure message; empty when nothing does.
    std::string Difference(const Snapshot& other) const {
        const Battle& a = battle;
        const Battle& b = other.battle;
        std::ostringstream out;
        for (int row = 0; row <= kMaxRows; ++row) {
            for (const std::size_t field : Differing(TieFields(a.combatant(row), kCombatantFields),
                                                     TieFields(b.combatant(row), kCombatantFields)))
                out << "combatant row " << row << " field " << field << " ('" << a.combatant(row).Name
                    << "'); ";
            for (const std::size_t field :
                 Differing(TieFields(a.event(row), kEventFields), TieFields(b.event(row), kEventFields)))
                out << "event row " << row << " field " << field << "; ";
        }
        for (const std::size_t field :
             Differing(TieFields(a, kBattleFieldsStepped), TieFields(b, kBattleFieldsStepped)))
            out << "battle field " << field << "; ";
        for (const std::size_t field :
             Differing(TieFields(a.State, kStateFieldsStepped), TieFields(b.State, kStateFieldsStepped)))
            out << "state field " << field << "; ";
        // No file command and no preference is played here, so what the lists keep out of the
        // history stays as it was too: a field put there by mistake shows here.
        for (const std::size_t field :
             Differing(TieFields(a.State, kStateFieldsKeptOut), TieFields(b.State, kStateFieldsKeptOut)))
            out << "state field kept out " << field << "; ";
        if (a.State.LogText.Text() != b.State.LogText.Text()) out << "log; ";
        if (!(a.State.FreshBonuses == b.State.FreshBonuses)) out << "fresh bonuses; ";
        return out.str();
    }
};

constexpr EditorField kFields[] = {EditorField::Name,    EditorField::NextAction, EditorField::Bleed,
                                   EditorField::CurHp,   EditorField::Stuns,      EditorField::Notes,
                                   EditorField::Penalty, EditorField::Delay};

class RandomBattle {
public:
    explicit RandomBattle(unsigned seed) : random_(seed) {
        f_.battle.Prefs.PromptForLogActions = false;
        f_.battle.Prefs.AutoSave = false;
        for (int i = 0; i < 6; ++i) {
            const int row = f_.AddCombatant("Fighter " + std::to_string(i), Pick(5, 40), 40);
            Combatant& c = f_.battle.combatant(row);
            c.Delay = static_cast<std::int16_t>(Pick(3, 12));
            c.Bleed = static_cast<std::int16_t>(Pick(0, 2));
            c.Notes = "Notes of fighter " + std::to_string(i) + " \u00e0 la carte";
        }
        f_.AddEvent(Pick(5, 40), "The bridge falls");
        SelectRow(f_.battle, 1);
        // Dice for everything the commands roll; undo and redo must roll none of them.
        for (int i = 0; i < 200000; ++i) f_.dice.Add(Pick(1, 100));
        WriteAppendFile();
        f_.screen.massHealDialog = [] { return std::optional<MassHealChoice>(MassHealChoice{}); };
        f_.screen.surpriseDialog = [](SurpriseForm&) { return true; };
        // Every change in the events dialog is a step of its own: each is accounted for as it is made.
        f_.screen.eventsDialog = [this](EventsForm& form) {
            form.New();
            afterChange();
            form.SetPhase(std::to_string(Pick(1, 60)));
            afterChange();
            form.SetDescription("Reinforcements");
            afterChange();
        };
        f_.screen.damageDialog = [this](DamageForm& form) {
            form.ChooseTarget(Pick(0, static_cast<int>(form.Names().size()) - 1));
            form.SetText(DamageBox::Hits, std::to_string(Pick(1, 15)));
            form.SetText(DamageBox::Bleeding, std::to_string(Pick(0, 2)));
            return form.Ok();
        };
    }

    test::Fixture& fixture() { return f_; }
    // Called within a command after each change that may be a step of its own.
    std::function<void()> afterChange = [] {};

    // Plays one random command, or a selection, a WS text or editor keystrokes between them.
    // Returns whether what it changed may have joined the step before: keystrokes, or the clock
    // after the events dialog.
    bool PlayOne() {
        Battle& battle = f_.battle;
        auto& screen = f_.screen;
        switch (Pick(-4, 18)) {
            case -4:
            case -3:
            case -2:
            case -1:
            case 0:
            case 1:
            case 2:
                Take(f_.context);
                break;
            case 3:
                Nothing(f_.context);
                break;
            case 4:
                SaveAction(f_.context);
                break;
            case 5:
                screen.inputAnswers.push_back(std::to_string(Pick(1, 8)));
                if (ActingCombatantRow(battle) == 0) screen.inputAnswers.clear();
                Pushback(f_.context);
                break;
            case 6:
                Refresh(f_.context);
                break;
            case 7:
                if (battle.running()) screen.askAnswers.push_back(Pick(0, 3) != 0);
                if (!battle.running() || Pick(0, 5) == 0) BeginEnd(f_.context);
                screen.askAnswers.clear();
                break;
            case 8:
                if (SelectedRow(battle) != 0 && battle.CombatantCount > 2) {
                    screen.askAnswers.push_back(true);
                    DeleteSelectedCombatant(f_.context);
                }
                break;
            case 9:
                if (Pick(0, 1) == 0)
                    NewCombatant(f_.context);
                else
                    CloneCombatant(f_.context);
                break;
            case 10:
                if (battle.CombatantCount < kMaxRows - 3) {
                    screen.openFileAnswers.push_back(appendFile_);
                    AppendBattle(f_.context);
                }
                break;
            case 11:
                if (!battle.State.LogText.empty() && Pick(0, 2) == 0) {
                    screen.reportViewerAnswers.push_back(true);
                    ShowLog(f_.context);
                }
                break;
            case 12:
                SelectCombatant(f_.context, Pick(-1, battle.CombatantCount - 1));
                break;
            case 13:
                WriteWsText(f_.context, std::to_string(Pick(0, 9)));
                break;
            case 14:
            case 15:
                return Type();
            case 16:
                if (battle.CombatantCount > 0) DamageFromMainWindow(f_.context);
                break;
            case 17:
                screen.bonusPenaltyAnswers.push_back(EffectEntryTexts{std::to_string(Pick(-20, 20)), "2"});
                if (SelectedRow(battle) == 0) screen.bonusPenaltyAnswers.clear();
                AddEffectEntry(f_.context,
                               Pick(0, 1) == 0 ? EffectListKind::MustParry : EffectListKind::BonusPenalty);
                break;
            case 18:
                if (Pick(0, 3) != 0) {
                    MassHeal(f_.context);
                    break;
                }
                EditEvents(f_.context);
                return true;
        }
        return false;
    }

private:
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    // Keystrokes into one box, as the editor writes them back: a few at a time into the same box.
    bool Type() {
        bool stored = false;
        const EditorField field = kFields[Pick(0, std::size(kFields) - 1)];
        std::string text = FieldText(f_.battle.combatant(std::max(1, SelectedRow(f_.battle))), field);
        for (int keys = Pick(1, 3); keys > 0; --keys) {
            if (!text.empty() && Pick(0, 3) == 0)
                text.pop_back();
            else
                text += static_cast<char>('0' + Pick(0, 9));
            const int row = SelectedRow(f_.battle);
            const std::string was = row != 0 ? FieldText(f_.battle.combatant(row), field) : "";
            WriteFieldText(f_.context, field, text);
            stored = stored || (row != 0 && FieldText(f_.battle.combatant(row), field) != was);
        }
        return stored;
    }

    void WriteAppendFile() {
        Battle other;
        other.CombatantCount = 2;
        other.combatant(1).Name = "Orc";
        other.combatant(1).CurHp = other.combatant(1).OptHp = 25;
        other.combatant(1).Delay = 6;
        other.combatant(2).Name = "Troll";
        other.combatant(2).CurHp = other.combatant(2).OptHp = 60;
        other.combatant(2).Delay = 9;
        other.EventCount = 1;
        other.event(1) = BattleEvent{30, "Dawn"};
        std::ofstream(appendFile_, std::ios::binary) << BattleFileText(other);
    }

    std::mt19937 random_;
    test::TempFolder folder_;
    std::string appendFile_ = folder_.File("reinforcements.vsk");
    test::Fixture f_;
};

TEST(UndoProperty, EveryPointComesBackOnUndoAndOnRedo) {
    // What the games went through, over all of them: each kind of change must have been undone.
    int clears = 0;
    int deletes = 0;
    int appends = 0;
    int upkeeps = 0;
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandomBattle game(seed);
        test::Fixture& f = game.fixture();
        const History& history = f.history;
        // Where each step began and where it ended; begins[0] and ends[0] are unused.
        std::vector<Snapshot> begins{Snapshot(f.battle)};
        std::vector<Snapshot> ends{Snapshot(f.battle)};
        // The battle and the point as last accounted for.
        Snapshot before(f.battle);
        std::size_t point = history.Point();
        const auto account = [&](bool joinable) {
            if (history.Point() == point + 1) {
                begins.push_back(before);
                ends.push_back(Snapshot(f.battle));
            } else if (history.Point() < point) {
                // Keystrokes that brought a box back to what it held: their step is gone.
                begins.resize(history.Point() + 1, before);
                ends.resize(history.Point() + 1, before);
            } else if (joinable && point > 0 && !(Snapshot(f.battle) == before)) {
                ends[point] = Snapshot(f.battle);  // joined the step before
            } else {
                EXPECT_EQ(history.Point(), point);
            }
            before = Snapshot(f.battle);
            point = history.Point();
        };
        game.afterChange = [&] { account(true); };
        for (int command = 0; command < 400 && !::testing::Test::HasFailure(); ++command) {
            const std::size_t logReplacements = f.battle.State.LogText.Replacements();
            const std::int16_t count = f.battle.CombatantCount;
            const std::size_t logLength = f.battle.State.LogText.size();
            const bool joinable = game.PlayOne();
            const std::string& log = f.battle.State.LogText.Text();
            upkeeps +=
                log.find("Upkeep phase.", std::min(logLength, log.size())) != std::string::npos ? 1 : 0;
            clears += f.battle.State.LogText.Replacements() != logReplacements ? 1 : 0;
            deletes += f.battle.CombatantCount < count ? 1 : 0;
            appends += f.battle.CombatantCount > count + 1 ? 1 : 0;
            account(joinable);
        }
        ASSERT_EQ(history.size() + 1, ends.size());
        ASSERT_GT(history.size(), 150u);

        const std::size_t rolled = f.dice.Used();
        for (point = history.size(); point-- > 0;) {
            Undo(f.context);
            ASSERT_EQ(history.Point(), point);
            const Snapshot now(f.battle);
            ASSERT_TRUE(now == begins[point + 1])
                << "undone to " << point << ": " << begins[point + 1].Difference(now);
        }
        for (point = 1; point < ends.size(); ++point) {
            Redo(f.context);
            const Snapshot now(f.battle);
            ASSERT_TRUE(now == ends[point]) << "redone to " << point << ": " << ends[point].Difference(now);
        }
        EXPECT_EQ(f.dice.Used(), rolled);
    }
    EXPECT_GT(clears, 8);
    EXPECT_GT(deletes, 8);
    EXPECT_GT(appends, 8);
    EXPECT_GT(upkeeps, 8);
}

}  // namespace
}  // namespace vesk
