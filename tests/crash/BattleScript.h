/*
 * Ties a battle, a fake screen, a history and seeded dice into one command context and plays
 * random commands on it. The constructor installs the dialog handlers, adds five fighters and
 * writes the file that appends read. Each PlayOne loads prepared answers, draws a number to choose
 * a command and then forgets the recorded screen calls. Choices come from one generator in call
 * order, so adding, dropping or moving a single draw changes what follows for that seed. The crash
 * child sets stepEnded only after construction, so the opening fighters come before its journal.
 */
#pragma once

// A battle played by script through the real commands, every kind of them: the actions of the
// battle bar, the attack and damage dialogs, the card's keystrokes, the list, the effect lists,
// the events, the players' marks, undo, redo and the history window, the log, and the files. The
// same seed and folder play the same battle, in a crash child and in its parent alike.
#include "actions/Attack.h"
#include "actions/AttackForm.h"
#include "actions/BeginEnd.h"
#include "actions/Command.h"
#include "actions/Damage.h"
#include "actions/DamageForm.h"
#include "actions/Editor.h"
#include "actions/EffectEditing.h"
#include "actions/Events.h"
#include "actions/FileCommands.h"
#include "actions/HideFromPlayers.h"
#include "actions/HistoryForm.h"
#include "actions/Interrupt.h"
#include "actions/ListOps.h"
#include "actions/MassHeal.h"
#include "actions/Movement.h"
#include "actions/Pushback.h"
#include "actions/RefreshFetch.h"
#include "actions/TakeSaveNothing.h"
#include "actions/Undo.h"
#include "actions/Viewer.h"
#include "engine/Battle.h"
#include "engine/Dice.h"
#include "engine/History.h"
#include "storage/BattleFile.h"
#include "support/FakeScreen.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace vesk::test {

// The dialog handlers capture this, so an instance has to stay where it was built: a copy's
// dialogs would still drive the original.
class BattleScript {
public:
    // Files go into folder, which must exist.
    BattleScript(std::string folder, unsigned seed) : folder_(std::move(folder)), random_(seed), dice_(seed) {
        context.saveBattle = [](Context& c, const std::string& path) { SaveBattle(c, path); };
        screen.massHealDialog = [] { return std::optional<MassHealChoice>(MassHealChoice{}); };
        screen.surpriseDialog = [this](SurpriseForm& form) {
            form.Select(Pick(0, 2));
            form.PickSaves(Pick(0, 2));
            return true;
        };
        // Damage() is called on draws 1 and 2 out of 0 to 2, two attacks in three. The attack is
        // then taken five times in six and otherwise cancelled, so cancelling after Damage() is
        // played too.
        screen.attackDialog = [this](AttackForm& form) {
            form.ChooseDefender(Pick(0, static_cast<int>(form.Names().size()) - 1));
            form.SetText(AttackTerm::OB, std::to_string(Pick(20, 90)));
            form.SetWsText(std::to_string(Pick(3, 9)));
            if (Pick(0, 2) != 0) form.Damage();
            return Pick(0, 5) != 0 ? form.Take() : form.Cancel();
        };
        screen.damageDialog = [this](DamageForm& form) {
            form.ChooseTarget(Pick(0, static_cast<int>(form.Names().size()) - 1));
            form.SetText(DamageBox::Hits, std::to_string(Pick(1, 15)));
            form.SetText(DamageBox::Bleeding, std::to_string(Pick(0, 2)));
            form.SetText(DamageBox::Stuns, std::to_string(Pick(0, 1)));
            return form.Ok();
        };
        screen.moveDialog = [this](MoveForm& form) {
            form.pace = std::to_string(Pick(1, 4));
            form.distance = std::to_string(Pick(5, 40));
            return form.Accept();
        };
        // The phase asked for is the current one or up to five later, never an earlier one.
        screen.interruptDialog = [this](InterruptForm& form) {
            form.SetPhaseText(std::to_string(battle.State.Phase + Pick(0, 5)));
            return form.Accept();
        };
        screen.eventsDialog = [this](EventsForm& form) {
            form.New();
            form.SetPhase(std::to_string(battle.State.Phase + Pick(1, 60)));
            form.SetDescription("Reinforcements " + std::to_string(Pick(1, 9)));
        };
        // The draw spans the lines from 0, the battle's start, to the last, so one choice can jump
        // many steps back or forward.
        screen.historyDialog = [this](HistoryForm& form) {
            form.Choose(Pick(0, static_cast<int>(form.Lines().size()) - 1));
            return form.Chosen() >= 0;
        };
        battle.Prefs.PromptForLogActions = Pick(0, 1) == 0;
        for (int i = 0; i < 5; ++i) NewFighter();
        const std::string append = File("band of orcs.txt");
        // Filled in directly, apart from the played battle, so preparing the file adds no step to
        // the history and uses no draws.
        Battle band;
        for (int row = 1; row <= 3; ++row) {
            band.combatant(row).Name = "Orc";
            band.combatant(row).CurHp = band.combatant(row).OptHp = 25;
            band.combatant(row).AT = 3;
        }
        band.CombatantCount = 3;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // an append can read it.
        std::ofstream(append, std::ios::binary) << BattleFileText(band);
    }

    Battle battle;
    FakeScreen screen;
    // Built from battle, which has to stay declared above it: members are initialised in
    // declaration order.
    History history{battle};
    CommandContext context{{battle, screen, dice_, {}, &history}, screen};

    // Plays one action of the script: a command, or keystrokes, a selection or a WS text.
    void PlayOne() {
        // Runs before the command is chosen, so its draws come first in each turn.
        Answers();
        // The limits below are cumulative, so the gap between two neighbours is a command's share
        // in percent: Take has 0 to 21, or 22%, and a draw of 30 fails the test for 30 and lands
        // in SaveAction. A branch whose own condition fails plays nothing, and the turn still
        // counts.
        const int choice = Pick(0, 99);
        if (choice < 22) {
            Take(context);
        } else if (choice < 30) {
            if (ActingCombatantRow(battle) != 0) Attack(context);
        } else if (choice < 33) {
            SaveAction(context);
        } else if (choice < 36) {
            Nothing(context);
        } else if (choice < 39) {
            if (ActingCombatantRow(battle) != 0) Move(context);
        } else if (choice < 41) {
            Pushback(context);
        } else if (choice < 43) {
            Interrupt(context);
        } else if (choice < 46) {
            if (battle.CombatantCount > 0) DamageFromMainWindow(context);
        } else if (choice < 47) {
            MassHeal(context);
        } else if (choice < 49) {
            // A battle that is not running is begun at once; a running one is ended on one draw in
            // four, about 0.5% of turns. The extra draw happens only while it runs, because ||
            // stops at the first true operand.
            if (!battle.running() || Pick(0, 3) == 0) BeginEnd(context);
        } else if (choice < 52) {
            if (battle.CombatantCount < kMaxRows - 5) NewFighter();
        } else if (choice < 53) {
            if (SelectedRow(battle) != 0 && battle.CombatantCount < kMaxRows - 5) CloneCombatant(context);
        } else if (choice < 54) {
            // Deletes only from a list of four or more, so this branch leaves at least three
            // combatants.
            if (battle.CombatantCount > 3) DeleteSelectedCombatant(context);
        } else if (choice < 58) {
            // The index counts from 0 while rows count from 1, so -1 stands for row 0, which the
            // other branches treat as no selection.
            SelectCombatant(context, Pick(-1, battle.CombatantCount - 1));
        } else if (choice < 68) {
            TypeIntoCard();
        } else if (choice < 70) {
            WriteWsText(context, std::to_string(Pick(0, 12)));
        } else if (choice < 73) {
            EffectEntries();
        } else if (choice < 74) {
            // The events dialog adds one event per visit, so there must be room for one more row.
            if (battle.EventCount < kMaxRows) EditEvents(context);
        } else if (choice < 76) {
            if (SelectedRow(battle) != 0)
                SetHiddenFromPlayers(context, !battle.combatant(SelectedRow(battle)).HiddenFromPlayers);
        } else if (choice < 81) {
            Undo(context);
        } else if (choice < 85) {
            Redo(context);
        } else if (choice < 86) {
            ShowHistory(context);
        } else if (choice < 87) {
            if (!battle.State.LogText.empty()) ShowLog(context);
        } else if (choice < 90) {
            if (Pick(0, 2) == 0)
                screen.saveFileAnswers = {File("battle " + std::to_string(Pick(1, 3)) + ".txt")};
            if (screen.saveFileAnswers.empty())
                SaveCurrent(context);
            else
                SaveBattleAs(context);
        } else if (choice < 91) {
            screen.openFileAnswers = {File("battle " + std::to_string(Pick(1, 3)) + ".txt")};
            // The battle files exist only once a save has written them. A file left in the folder
            // by an earlier run would be opened where a fresh folder plays nothing, so the
            // folder's contents shape the battle as well as the seed.
            if (std::filesystem::exists(*screen.openFileAnswers.front())) OpenBattle(context);
        } else if (choice < 92) {
            screen.openFileAnswers = {File("band of orcs.txt")};
            // The band has three orcs: from the highest count let through, kMaxRows - 6, the list
            // grows to kMaxRows - 3.
            if (battle.CombatantCount < kMaxRows - 5) AppendBattle(context);
        } else if (choice < 93) {
            ZapBattle(context);
            // New fighters follow at once, so that later turns have someone to act on.
            for (int i = 0; i < 3; ++i) NewFighter();
        } else if (choice < 95) {
            Fetch(context);
        } else {
            Refresh(context);
        }
        // Nothing here reads the recorded calls; without this they would pile up over a long
        // script.
        screen.calls.clear();
    }

private:
    // Both ends are included. An empty or single-value range returns low without touching the
    // generator: Pick(0, -1), from an empty list of names, gives 0.
    int Pick(int low, int high) {
        return high <= low ? low : std::uniform_int_distribution<int>(low, high)(random_);
    }
    std::string File(const std::string& name) const {
        return (std::filesystem::path(folder_) / name).string();
    }

    // Answers for whatever the next command may ask; what it leaves is dropped before the next.
    void Answers() {
        // Six values are drawn here on each turn, whatever the command later uses. Braced lists
        // are evaluated left to right, which keeps the order of the draws fixed.
        screen.askAnswers = {Pick(0, 4) != 0, true, true};
        screen.yesNoCancelAnswers = {Pick(0, 1) == 0 ? Answer::Yes : Answer::No, Answer::No};
        screen.inputAnswers = {"swung the axe " + std::to_string(Pick(1, 9)), "4", "3"};
        screen.autosaveAnswers = {File("autosave.txt")};
        screen.openFileAnswers.clear();
        screen.saveFileAnswers = {File("saved as.txt")};
        screen.bonusPenaltyAnswers = {
            EffectEntryTexts{std::to_string(Pick(-20, 20)), std::to_string(Pick(1, 4))}};
        screen.reportViewerAnswers = {Pick(0, 3) == 0};
    }

    void NewFighter() {
        // A refused combatant ends the call before the counter moves or a draw is made; typing on
        // would change whichever combatant is selected.
        if (!NewCombatant(context)) return;
        const std::string name = "Fighter " + std::to_string(++fighters_);
        // Types the name a key at a time, "F", "Fi" and so on up to "Fighter 1" in nine calls,
        // which the history joins into one step.
        for (std::size_t n = 1; n <= name.size(); ++n)
            WriteFieldText(context, EditorField::Name, name.substr(0, n));
        WriteFieldText(context, EditorField::CurHp, std::to_string(Pick(20, 60)));
        WriteFieldText(context, EditorField::Delay, std::to_string(Pick(3, 12)));
    }

    // Keystrokes into one box of the card, one call per key, as the editor writes them back.
    void TypeIntoCard() {
        const int row = SelectedRow(battle);
        if (row == 0) return;
        const Combatant& c = battle.combatant(row);
        switch (Pick(0, 4)) {
            case 0:
                WriteFieldText(context, EditorField::Notes, c.Notes + "Grûk was here, ");
                // c refers to the live combatant, so this call builds on what the first one wrote:
                // empty notes end as "Grûk was here, !".
                WriteFieldText(context, EditorField::Notes, c.Notes + "!");
                break;
            case 1:
                WriteFieldText(context, EditorField::CurHp, std::to_string(Pick(-5, 60)));
                break;
            case 2:
                WriteFieldText(context, EditorField::Bleed, std::to_string(Pick(0, 3)));
                break;
            case 3:
                WriteFieldText(context, EditorField::Name, c.Name + "x");
                break;
            default: {
                // A key typed and taken back: the box is as it was, and so is the history.
                const std::string attacks = c.Attacks;
                // Uses the copy taken above, since c.Attacks changes with this very write and
                // could not give the old text back.
                WriteFieldText(context, EditorField::Attacks, attacks + "z");
                WriteFieldText(context, EditorField::Attacks, attacks);
                break;
            }
        }
    }

    // The kind is drawn before the operation, so each of the six pairings is equally likely.
    // Remove and edit aim at entry 0 without looking whether the list has one.
    void EffectEntries() {
        const auto kind = Pick(0, 1) == 0 ? EffectListKind::MustParry : EffectListKind::BonusPenalty;
        switch (Pick(0, 2)) {
            case 0:
                AddEffectEntry(context, kind);
                break;
            case 1:
                RemoveEffectEntry(context, kind, 0);
                break;
            default:
                EditEffectEntry(context, kind, 0);
                break;
        }
    }

    std::string folder_;
    std::mt19937 random_;
    // Seeded on its own, so the rolls a command makes take nothing from random_.
    RandomDice dice_;
    // Only counts up; deleting, undoing or opening a battle does not set it back, so a number is
    // not given out twice.
    int fighters_ = 0;
};

}  // namespace vesk::test
