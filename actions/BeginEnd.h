#pragma once

#include <string>
#include <vector>

namespace vesk {

struct CommandContext;
struct Context;

// The surprise dialog's state. Picks from the two lists go straight into the records: while
// the dialog is open a combatant's NextAction holds the surprise chosen for it.
class SurpriseForm {
public:
    explicit SurpriseForm(Context& context);

    static const std::vector<int>& SurpriseChoices();  // 0, 5, 10, 15, 20, 30
    static const std::vector<int>& SavesChoices();     // 0 to 3

    // Rebuilds the list from the table and selects the first entry.
    void Activate();

    const std::vector<std::string>& Entries() const { return entries_; }
    // The selected list position, -1 when the list is empty.
    int Selected() const { return selected_; }
    void Select(int position);

    // What the name label and the two boxes show for the selected entry.
    std::string NameText() const;
    std::string SurpriseText() const;
    std::string SavesText() const;

    void PickSurprise(int surprise);
    void PickSaves(int saves);
    // Asks first; on Yes every surprise and save goes back to 0.
    void ClearAll();

private:
    std::string Entry(int row) const;

    Context& context_;
    std::vector<std::string> entries_;
    int selected_ = -1;
};

// Begins a battle when none runs (mass heal, surprise, first actions, fresh log, phase 0) and
// ends the running one after a confirmation.
void BeginEnd(CommandContext& context);

}  // namespace vesk
