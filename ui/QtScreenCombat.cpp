/*
 * Passes the caller's attack or damage form by reference to its dialog's Run and returns the
 * result.
 */
#include "ui/QtScreen.h"

#include "ui/AttackDialog.h"
#include "ui/DamageDialog.h"

namespace vesk {

// -- attack and damage dialogs --
bool QtScreen::AttackDialog(AttackForm& form) {
    return Dialog<vesk::AttackDialog>().Run(form);
}

bool QtScreen::DamageDialog(DamageForm& form) {
    return Dialog<vesk::DamageDialog>().Run(form);
}

}  // namespace vesk
