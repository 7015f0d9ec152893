#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vesk {

struct CommandContext;
struct Context;

// The events dialog's state. The table is edited in place: every keystroke in the phase box
// moves the edited event to its place, so the table stays in phase order at all times. Every
// change is a step of the history of its own (a new event, a deleted one, one box typed), as the
// card's boxes are: the keystrokes in one box of one event join.
class EventsForm {
public:
    explicit EventsForm(Context& context);

    // The phase a new event gets: the current phase, or 0 when no battle runs.
    std::string defaultPhase = "0";

    // Rebuilds the list and selects the first event, or shows the default phase when there is none.
    void Activate();

    // One entry per event in table order, "phase: description"; position k is event k + 1.
    const std::vector<std::string>& Entries() const { return entries_; }
    int Selected() const { return selected_; }
    const std::string& PhaseText() const { return phaseText_; }
    const std::string& DescriptionText() const { return descriptionText_; }

    // The states of the controls: Delete and the two boxes need a selected event, New a free row.
    bool DeleteEnabled() const { return selected_ >= 0; }
    bool BoxesEnabled() const { return selected_ >= 0; }
    bool NewEnabled() const;

    // Shows the event in the two boxes; the event and its place stay as they are.
    void Select(int position);
    // What the person typed into the description or the phase box.
    void SetDescription(std::string text);
    void SetPhase(std::string text);
    void New();
    // Asks first; only Yes deletes.
    void Delete();

    // The merge key of the step the last change went into, so that what the dialog's end changes
    // joins it; empty while the dialog changed nothing.
    const std::string& LastStep() const { return lastStep_; }

private:
    std::string EntryFromBoxes() const;
    // Moves the edited event to the place its phase gives it.
    void PlaceEvent();
    // A new edit begins: what comes next joins nothing before it.
    void BeginEdit();
    // Records what the last change did as a step about the event described by `about`.
    void Record(const char* what, const std::string& about, const char* box);

    Context& context_;
    std::uint64_t edit_ = 0;
    std::string lastStep_;
    std::vector<std::string> entries_;
    int selected_ = -1;
    std::string phaseText_;
    std::string descriptionText_;
};

// The events command: the dialog, then the clock picks the current action again so that an
// event that has come due shows at once and a deleted one no longer does. What the clock changes
// joins the dialog's last step, or is the step "Edit Events" when the dialog changed nothing.
void EditEvents(CommandContext& context);

}  // namespace vesk
