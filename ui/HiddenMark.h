#pragma once

class QIcon;
class QListWidgetItem;
class QString;

namespace vesk {

// How the combatant list marks a combatant hidden from the players: a crossed-out eye before the
// name, the name in italics and a line under the name in its tooltip. The item's text stays the
// bare name.
void ShowHiddenMark(QListWidgetItem& item, bool hidden);

// The mark's pieces, for the other views that name combatants: the crossed-out eye and the line
// "Hidden from players".
const QIcon& HiddenMarkIcon();
const QString& HiddenMarkTip();

}  // namespace vesk
