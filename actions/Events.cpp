/*
 * Edits the battle's event table in place while a dialog is open. The form's entries mirror the
 * table, position k being row k + 1, so whatever moves or removes a row must do the same to the
 * entries and the selection. Typed text goes into the table first, then the entry is rebuilt from
 * the boxes, and the change is recorded as a history step last. The default phase has to be set
 * before Activate or New uses it, and the clock advances once the dialog has returned.
 */
#include "actions/Events.h"

#include "actions/Command.h"
#include "actions/Dialogs.h"
#include "engine/Battle.h"
#include "engine/Clock.h"
#include "engine/Context.h"
#include "engine/History.h"
#include "engine/Numbers.h"
#include "engine/Rows.h"
#include "engine/Screen.h"

#include <algorithm>

namespace vesk {

namespace {

// Tells apart the edits of every form, so that no two share a merge key.
std::uint64_t lastEdit = 0;

}  // namespace

EventsForm::EventsForm(Context& context) : context_(context) {
    BeginEdit();
}

void EventsForm::BeginEdit() {
    edit_ = ++lastEdit;
}

// Builds a key such as "event 7 phase" from the edit number and the box, so keystrokes in one box
// share a key until BeginEdit takes a new number. The last step's key changes only when History's
// Record returns true.
void EventsForm::Record(const char* what, const std::string& about, const char* box) {
    History* history = context_.history;
    if (history == nullptr) return;
    const Battle& battle = context_.battle;
    const std::string key = "event " + std::to_string(edit_) + " " + box;
    if (history->Record(battle, what, about, battle.State.Phase, key)) lastStep_ = key;
    // The dialog may stay open a long time: each step goes to the journal as it ends.
    if (context_.stepEnded) context_.stepEnded();
}

bool EventsForm::NewEnabled() const {
    return context_.battle.EventCount < kMaxRows;
}

std::string EventsForm::EntryFromBoxes() const {
    // A phase typed beyond the 16-bit range is stored clamped: the list shows the stored one.
    const std::int16_t stored = ReadInt16(phaseText_);
    // For "40000" the stored value is 32767, which differs from the typed number, so the entry
    // shows 32767; "007" is not clamped and stays as typed.
    const bool clamped = RoundHalfEven(LeadingNumber(phaseText_)) != stored;
    return (clamped ? Decimal(stored) : phaseText_) + ": " + descriptionText_;
}

void EventsForm::Activate() {
    entries_.clear();
    selected_ = -1;
    const Battle& battle = context_.battle;
    if (battle.EventCount == 0) {
        phaseText_ = defaultPhase;
        descriptionText_.clear();
        return;
    }
    for (int row = 1; row <= battle.EventCount; ++row)
        entries_.push_back(Decimal(battle.event(row).Phase) + ": " + battle.event(row).Description);
    Select(0);
}

void EventsForm::Select(int position) {
    if (position < 0 || position >= static_cast<int>(entries_.size())) return;
    BeginEdit();
    selected_ = position;
    const BattleEvent& event = context_.battle.event(position + 1);
    descriptionText_ = event.Description;
    phaseText_ = Decimal(event.Phase);
}

void EventsForm::SetDescription(std::string text) {
    descriptionText_ = std::move(text);
    if (selected_ < 0) return;
    context_.battle.event(selected_ + 1).Description = descriptionText_;
    entries_[static_cast<std::size_t>(selected_)] = EntryFromBoxes();
    Record("Edit Event Description", descriptionText_, "description");
}

void EventsForm::SetPhase(std::string text) {
    phaseText_ = std::move(text);
    if (selected_ < 0) return;
    PlaceEvent();
    Record("Edit Event Phase", descriptionText_, "phase");
}

void EventsForm::PlaceEvent() {
    Battle& battle = context_.battle;
    const int row = selected_ + 1;
    const std::int16_t phase = ReadInt16(phaseText_);
    battle.event(row).Phase = phase;
    entries_[static_cast<std::size_t>(selected_)] = EntryFromBoxes();

    // The edited event goes just before the first other event whose phase is equal or later.
    int place = battle.EventCount + 1;
    for (int other = 1; other <= battle.EventCount; ++other) {
        if (other != row && battle.event(other).Phase >= phase) {
            place = other;
            break;
        }
    }
    // The place was counted with the edited row still in the table. With phases 2, 5, 8 and row 1
    // changed to 6, the loop stops at row 3; once row 1 is taken out, that slot is row 2.
    if (place > row) --place;
    if (place == row) return;

    const std::string entry = entries_[static_cast<std::size_t>(row - 1)];
    entries_.erase(entries_.begin() + (row - 1));
    entries_.insert(entries_.begin() + (place - 1), entry);
    selected_ = place - 1;
    // Shifts the rows in between towards the vacated one, starting next to it, so that no event is
    // overwritten before it was copied. The edited event's own row is lost in this, so it is
    // written back from the typed values.
    if (row < place)
        for (int from = row + 1; from <= place; ++from) CopyEvent(battle, from - 1, from);
    else
        for (int from = row - 1; from >= place; --from) CopyEvent(battle, from + 1, from);
    battle.event(place) = BattleEvent{phase, descriptionText_};
}

void EventsForm::New() {
    Battle& battle = context_.battle;
    if (!NewEnabled()) return;
    const int row = ++battle.EventCount;
    battle.event(row) = BattleEvent{ReadInt16(defaultPhase), ""};
    entries_.push_back(defaultPhase + ": ");
    Select(row - 1);
    // Put it in its place even when the phase box already showed the same text.
    PlaceEvent();
    Record("New Event", "", "new");
    // What is typed into it next is a step of its own.
    BeginEdit();
}

void EventsForm::Delete() {
    if (selected_ < 0) return;
    if (!context_.screen.Ask("Really delete this event?", "Confirm Event Deletion")) return;
    const int position = selected_;
    // Taken before DeleteEvent, because the step still has to name the event that is gone.
    const std::string description = context_.battle.event(position + 1).Description;
    DeleteEvent(context_.battle, position + 1);
    entries_.erase(entries_.begin() + position);
    selected_ = -1;
    if (entries_.empty()) {
        phaseText_ = defaultPhase;
        descriptionText_.clear();
    } else {
        // Selects the event that moved up, or the new last one: deleting position 2 of three
        // entries leaves two, so position 1 is selected.
        Select(std::min(position, static_cast<int>(entries_.size()) - 1));
    }
    BeginEdit();
    Record("Delete Event", description, "delete");
    BeginEdit();
}

void EditEvents(CommandContext& context) {
    CommandStep step(context, "Edit Events");
    EventsForm form(context);
    const int phase = context.battle.State.Phase;
    form.defaultPhase = Decimal(phase < 0 ? 0 : phase);
    context.dialogs.EventsDialog(form);
    // The key is handed over before AdvanceClock runs, since the clock's changes are what should
    // join that step.
    step.JoinLast(form.LastStep());
    AdvanceClock(context);
}

}  // namespace vesk
