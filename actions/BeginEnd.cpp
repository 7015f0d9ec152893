/*
 * Begins a battle or ends the running one, and holds the state of the surprise dialog in between.
 * BeginBattle zeroes every NextAction, SurpriseForm writes the picks into that field, and the loop
 * after the dialog turns them into first action times, so those three steps must keep their order.
 * The form's list runs parallel to the table: position p stands for row p + 1, and -1 for no
 * selection.
 */
#include "actions/BeginEnd.h"

#include "actions/Command.h"
#include "actions/Dialogs.h"
#include "actions/MassHeal.h"
#include "engine/Battle.h"
#include "engine/Context.h"
#include "engine/Dice.h"
#include "engine/Log.h"
#include "engine/Numbers.h"
#include "engine/Screen.h"

namespace vesk {

namespace {

// The list marks a combatant that has a surprise with "»" (U+00BB).
const std::string kSurpriseMarker = "\u00BB";

// The name of an entry: the entry from its third character on, blanks trimmed.
std::string NameOfEntry(const std::string& entry) {
    // Two characters are skipped, not two bytes: bytes of the form 10xxxxxx continue a UTF-8
    // character. In "» Ann" the marker takes two bytes and the blank one, so the name starts at
    // byte 3. An unmarked entry has three blanks, and the trimming below removes the third.
    std::size_t start = 0;
    for (int characters = 0; characters < 2 && start < entry.size(); ++characters) {
        ++start;
        while (start < entry.size() && (static_cast<unsigned char>(entry[start]) & 0xC0u) == 0x80u) ++start;
    }
    std::string name = entry.substr(start);
    const auto first = name.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    const auto last = name.find_last_not_of(' ');
    return name.substr(first, last - first + 1);
}

void EndBattle(CommandContext& context) {
    if (!context.screen.Ask("Terminate current battle?", kTitle)) return;
    Battle& battle = context.battle;
    // Phase -1 is what NoBattle takes as no battle.
    battle.State.Phase = -1;
    SetNobodyActing(battle);
    battle.State.ActionText.clear();
    battle.State.WsText = "0";
    for (int row = 1; row <= battle.CombatantCount; ++row) {
        battle.combatant(row).LastDefender = 0;
        battle.combatant(row).NextAction = 0;
    }
}

void BeginBattle(CommandContext& context) {
    Battle& battle = context.battle;
    HealAsChosen(context);  // a cancelled heal does not cancel the beginning
    // Times left from earlier would otherwise appear in the dialog as surprises and be added to
    // the first actions.
    for (int row = 1; row <= battle.CombatantCount; ++row) battle.combatant(row).NextAction = 0;

    SurpriseForm form(context);
    // Leaving here keeps the old log and phase, but saves already picked stay in the records.
    if (!context.dialogs.SurpriseDialog(form)) return;

    StartBattleLog(context);
    for (int row = 1; row <= battle.CombatantCount; ++row) {
        // Surprise 10, Delay 3 and an initiative roll of 7 make a first action at 20. The sum is
        // formed in a wider type and then clamped to 16 bits.
        Combatant& c = battle.combatant(row);
        // NextAction holds the surprise chosen in the dialog.
        c.NextAction =
            ClampToInt16(static_cast<long long>(c.NextAction) + c.Delay + InitiativeRoll(context.dice));
    }

    BattleState& state = battle.State;
    state.Phase = 0;
    state.Last_Bleeding_Phase = 0;
    state.Next_AutoSave = 10;
    // A new run of the clock, which asks for its autosave file afresh.
    state.RunNumber = battle.Files.FreshNumber();
    SetNobodyActing(battle);
    state.FreshBonuses.clear();
    state.ActionText = "Combat Initiation Action";
    context.screen.FocusTake();
}

}  // namespace

SurpriseForm::SurpriseForm(Context& context) : context_(context) {}

const std::vector<int>& SurpriseForm::SurpriseChoices() {
    static const std::vector<int> choices{0, 5, 10, 15, 20, 30};
    return choices;
}

const std::vector<int>& SurpriseForm::SavesChoices() {
    static const std::vector<int> choices{0, 1, 2, 3};
    return choices;
}

std::string SurpriseForm::Entry(int row) const {
    const Combatant& c = context_.battle.combatant(row);
    // NameOfEntry relies on both prefixes being at least two characters, with only blanks after
    // the second.
    return (c.NextAction != 0 ? kSurpriseMarker + " " : std::string("   ")) + c.Name;
}

void SurpriseForm::Activate() {
    entries_.clear();
    for (int row = 1; row <= context_.battle.CombatantCount; ++row) entries_.push_back(Entry(row));
    selected_ = entries_.empty() ? -1 : 0;
}

void SurpriseForm::Select(int position) {
    if (position >= 0 && position < static_cast<int>(entries_.size())) selected_ = position;
}

std::string SurpriseForm::NameText() const {
    return selected_ < 0 ? "" : NameOfEntry(entries_[static_cast<std::size_t>(selected_)]);
}

std::string SurpriseForm::SurpriseText() const {
    return selected_ < 0 ? "0" : Decimal(context_.battle.combatant(selected_ + 1).NextAction);
}

std::string SurpriseForm::SavesText() const {
    return selected_ < 0 ? "0" : Decimal(context_.battle.combatant(selected_ + 1).Saves);
}

void SurpriseForm::PickSurprise(int surprise) {
    if (selected_ < 0) return;
    context_.battle.combatant(selected_ + 1).NextAction = ClampToInt16(static_cast<long long>(surprise));
    // The entry is rebuilt so that its marker appears with a surprise and goes when 0 is picked.
    // PickSaves needs no such step, as entries do not show saves.
    entries_[static_cast<std::size_t>(selected_)] = Entry(selected_ + 1);
}

void SurpriseForm::PickSaves(int saves) {
    if (selected_ < 0) return;
    context_.battle.combatant(selected_ + 1).Saves = ClampToInt16(static_cast<long long>(saves));
}

void SurpriseForm::ClearAll() {
    if (!context_.screen.Ask("Clear all surprise and saves?", kTitle)) return;
    Battle& battle = context_.battle;
    entries_.clear();
    for (int row = 1; row <= battle.CombatantCount; ++row) {
        battle.combatant(row).NextAction = 0;
        battle.combatant(row).Saves = 0;
        entries_.push_back(Entry(row));
    }
    // Keeps the selection inside the rebuilt list; an empty list gives -1.
    if (selected_ >= static_cast<int>(entries_.size())) selected_ = static_cast<int>(entries_.size()) - 1;
}

void BeginEnd(CommandContext& context) {
    // The name is settled before either branch runs, because both can change whether a battle is
    // running. The step's destructor then records and shows the result, even after a refused
    // question or a cancelled dialog.
    const CommandStep step(context, context.battle.running() ? "End Battle" : "Begin Battle");
    if (context.battle.running())
        EndBattle(context);
    else
        BeginBattle(context);
}

}  // namespace vesk
