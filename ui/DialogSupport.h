#pragma once

#include <functional>

class QDialog;
class QGroupBox;
class QKeyEvent;
class QWidget;

namespace vesk {

// Gives a dialog the program's conventions: modal, no close box in its title bar, not resizable
// beyond its layout. Call once from the dialog's constructor.
void PrepareDialog(QDialog& dialog);

// Shows a dialog modally; centred on the screen the first time, afterwards where it was left.
// Returns true when the dialog was accepted (Esc and the cancel button reject it).
bool ExecDialog(QDialog& dialog);

// A length given in twips of the original layout, in pixels of the widget's font, so that the
// proportions hold at any system font (an 8-point dialog line is about 195 twips high).
int Twips(const QWidget& widget, int twips);

// Shows a frame's caption in bold; the widgets already inside keep the font they had. Call once its
// widgets are made. (A style sheet would do it too, but would draw every widget inside the frame
// through the slower style-sheet style.)
void BoldCaption(QGroupBox& frame);

// The least width of a number box (a QLineEdit or an editable QComboBox) that shows -32768 whole
// in the box's font, with room for the cursor after it.
int NumberBoxWidth(const QWidget& box);
// Gives a number box the width of `twips` of the original layout, or its least width when that
// is more.
void FitNumberBox(QWidget& box, int twips);

// Number boxes (a QLineEdit or an editable QComboBox): refuse, with a beep, every typed character
// but digits, backspace and delete; the signed filter also takes "-" and "+" at the very start.
// Enter, Esc and Tab keep their usual meaning.
void UseDigitFilter(QWidget& box);
void UseSignedFilter(QWidget& box);
// Enter, Esc and Tab, and keys that type nothing: never refused by a key filter.
bool PassesKeyFilters(const QKeyEvent& key);
// Selects the whole text whenever the box gets the focus.
void UseSelectAllOnFocus(QWidget& box);

// The beep of refused keys and of the program; the system beep unless replaced.
void Beep();
void SetBeepHandler(std::function<void()> handler);

}  // namespace vesk
