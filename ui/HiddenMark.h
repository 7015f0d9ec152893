#pragma once

class QListWidgetItem;

namespace vesk {

// How the combatant list marks a combatant hidden from the players: a crossed-out eye before the
// name, the name in italics and a line under the name in its tooltip. The item's text stays the
// bare name.
void ShowHiddenMark(QListWidgetItem& item, bool hidden);

}  // namespace vesk
