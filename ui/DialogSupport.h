#pragma once

class QDialog;

namespace vesk {

// Gives a dialog the program's conventions: modal, no close box in its title bar, not resizable
// beyond its layout. Call once from the dialog's constructor.
void PrepareDialog(QDialog& dialog);

// Shows a dialog modally; centred on the screen the first time, afterwards where it was left.
// Returns true when the dialog was accepted.
bool ExecDialog(QDialog& dialog);

}  // namespace vesk
