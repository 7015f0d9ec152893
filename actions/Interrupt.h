#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vesk {

struct CommandContext;
struct Context;

// The interrupt dialog's state: the combatants who hold a save and the phase to act on.
class InterruptForm {
public:
    InterruptForm(Context& context, std::string phaseText);

    // Refills the list with the combatants whose Saves is above 0 and selects the first.
    void Activate();

    // Table rows of the listed combatants, in table order; the list shows their names.
    const std::vector<int>& Rows() const { return rows_; }
    std::vector<std::string> Names() const;
    int Selected() const { return selected_; }
    void Select(int position);
    // The table row of the selected combatant, 0 when none is selected.
    int SelectedRow() const;

    std::string NameText() const;
    std::string SavesText() const;
    std::string NextActionText() const;

    const std::string& PhaseText() const { return phaseText_; }
    void SetPhaseText(std::string text) { phaseText_ = std::move(text); }

    // Why the dialog cannot close with "Interrupt" yet; std::nullopt when it can.
    std::optional<std::string> Problem() const;
    // "Interrupt": false, after telling the person what to fix, while there is a problem.
    bool Accept();

private:
    Context& context_;
    std::string phaseText_;
    std::vector<int> rows_;
    int selected_ = -1;
};

// Lets a combatant with a saved action spend it to act at a chosen phase before anyone else.
void Interrupt(CommandContext& context);

}  // namespace vesk
