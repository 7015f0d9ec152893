/*
 * Opens the modal forms of the battle's flow and passes back what their Show returns. Forms go in
 * by reference, so a dialog can write to the caller's own. Inside these methods the bare class
 * names would find the methods, hence vesk::.
 */
#include "ui/EventsDialog.h"
#include "ui/InterruptDialog.h"
#include "ui/MassHealDialog.h"
#include "ui/MoveDialog.h"
#include "ui/QtScreen.h"
#include "ui/SurpriseDialog.h"

namespace vesk {

// -- battle flow dialogs --
std::optional<MassHealChoice> QtScreen::MassHealDialog() {
    return Dialog<vesk::MassHealDialog>().Show();
}

bool QtScreen::SurpriseDialog(SurpriseForm& form) {
    return Dialog<vesk::SurpriseDialog>().Show(form);
}

bool QtScreen::InterruptDialog(InterruptForm& form) {
    return Dialog<vesk::InterruptDialog>().Show(form);
}

bool QtScreen::MoveDialog(MoveForm& form) {
    return Dialog<vesk::MoveDialog>().Show(form);
}

void QtScreen::EventsDialog(EventsForm& form) {
    Dialog<vesk::EventsDialog>().Show(form);
}

}  // namespace vesk
