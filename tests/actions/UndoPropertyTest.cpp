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
#include "engine/History.h"
#include "storage/BattleFile.h"
#include "support/Fixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

namespace vesk {
namespace {

// Everything a step may change, the preferences, LoadingFields and the autosave file left out.
struct Snapshot {
    CombatantTable combatants;
    EventTable events;
    std::int16_t combatantCount = 0;
    std::int16_t eventCount = 0;
    BattleState state;
    std::string log;

    explicit Snapshot(const Battle& battle)
        : combatants(battle.Combatants),
          events(battle.Events),
          combatantCount(battle.CombatantCount),
          eventCount(battle.EventCount),
          state(battle.State),
          log(battle.State.LogText.Text()) {
        state.LogText = CombatLog();
        state.LoadingFields = false;
    }
    bool operator==(const Snapshot& other) const {
        const BattleState& a = state;
        const BattleState& b = other.state;
        return combatants == other.combatants && events == other.events &&
               combatantCount == other.combatantCount && eventCount == other.eventCount && log == other.log &&
               a.Phase == b.Phase && a.Next_AutoSave == b.Next_AutoSave &&
               a.Last_Bleeding_Phase == b.Last_Bleeding_Phase && a.Acting_Combatant == b.Acting_Combatant &&
               a.Interrupter == b.Interrupter && a.SelectedIndex == b.SelectedIndex &&
               a.BattleNumber == b.BattleNumber && a.RunNumber == b.RunNumber &&
               a.FreshBonuses == b.FreshBonuses && a.ActionText == b.ActionText && a.WsText == b.WsText;
    }
};

// What differs, for the failure message.
std::string Difference(const Snapshot& want, const Snapshot& got) {
    std::ostringstream out;
    for (int row = 0; row <= kMaxRows; ++row)
        if (!(want.combatants[static_cast<std::size_t>(row)] ==
              got.combatants[static_cast<std::size_t>(row)]))
            out << "combatant row " << row << " ('" << want.combatants[static_cast<std::size_t>(row)].Name
                << "' / '" << got.combatants[static_cast<std::size_t>(row)].Name << "'); ";
    for (int row = 0; row <= kMaxRows; ++row)
        if (!(want.events[static_cast<std::size_t>(row)] == got.events[static_cast<std::size_t>(row)]))
            out << "event row " << row << "; ";
    if (want.log != got.log) out << "log; ";
    if (want.state.Phase != got.state.Phase)
        out << "phase " << want.state.Phase << "/" << got.state.Phase << "; ";
    if (want.state.SelectedIndex != got.state.SelectedIndex) out << "selection; ";
    if (want.state.WsText != got.state.WsText)
        out << "WS '" << want.state.WsText << "'/'" << got.state.WsText << "'; ";
    if (want.state.ActionText != got.state.ActionText) out << "action text; ";
    if (want.state.Acting_Combatant != got.state.Acting_Combatant) out << "acting; ";
    if (!(want.state.FreshBonuses == got.state.FreshBonuses)) out << "fresh bonuses; ";
    return out.str();
}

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
        f_.screen.eventsDialog = [this](EventsForm& form) {
            form.New();
            form.SetPhase(std::to_string(Pick(1, 60)));
            form.SetDescription("Reinforcements");
        };
        f_.screen.damageDialog = [this](DamageForm& form) {
            form.ChooseTarget(Pick(0, static_cast<int>(form.Names().size()) - 1));
            form.SetText(DamageBox::Hits, std::to_string(Pick(1, 15)));
            form.SetText(DamageBox::Bleeding, std::to_string(Pick(0, 2)));
            return form.Ok();
        };
    }

    test::Fixture& fixture() { return f_; }

    // Plays one random command, or a selection, a WS text or editor keystrokes between them.
    // Returns whether keystrokes changed a record (they may have joined the step before).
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
                if (Pick(0, 3) == 0)
                    EditEvents(f_.context);
                else
                    MassHeal(f_.context);
                break;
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
        for (int command = 0; command < 400; ++command) {
            const std::size_t logReplacements = f.battle.State.LogText.Replacements();
            const std::int16_t count = f.battle.CombatantCount;
            const std::size_t logLength = f.battle.State.LogText.size();
            const std::size_t point = history.Point();
            const Snapshot before(f.battle);
            const bool typed = game.PlayOne();
            const std::string& log = f.battle.State.LogText.Text();
            upkeeps +=
                log.find("Upkeep phase.", std::min(logLength, log.size())) != std::string::npos ? 1 : 0;
            clears += f.battle.State.LogText.Replacements() != logReplacements ? 1 : 0;
            deletes += f.battle.CombatantCount < count ? 1 : 0;
            appends += f.battle.CombatantCount > count + 1 ? 1 : 0;
            if (history.Point() == point + 1) {
                begins.push_back(before);
                ends.push_back(Snapshot(f.battle));
            } else if (history.Point() < point) {
                // Keystrokes that brought a box back to what it held: their step is gone.
                begins.resize(history.Point() + 1, before);
                ends.resize(history.Point() + 1, before);
            } else if (typed && point > 0 && !(Snapshot(f.battle) == before)) {
                ends[point] = Snapshot(f.battle);  // joined the step before
            } else {
                ASSERT_EQ(history.Point(), point);
            }
        }
        ASSERT_EQ(history.size() + 1, ends.size());
        ASSERT_GT(history.size(), 150u);

        const std::size_t rolled = f.dice.Used();
        for (std::size_t point = history.size(); point-- > 0;) {
            Undo(f.context);
            ASSERT_EQ(history.Point(), point);
            const Snapshot now(f.battle);
            ASSERT_TRUE(now == begins[point + 1])
                << "undone to " << point << ": " << Difference(begins[point + 1], now);
        }
        for (std::size_t point = 1; point < ends.size(); ++point) {
            Redo(f.context);
            const Snapshot now(f.battle);
            ASSERT_TRUE(now == ends[point]) << "redone to " << point << ": " << Difference(ends[point], now);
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
