#pragma once

#include <optional>
#include <string>

class QWidget;

namespace vesk {

// The common file dialog of the battle files: "Text Files (*.txt)" or every file, and a saved
// file only into a folder that exists. The path chosen, std::nullopt on Cancel or an empty name.
std::optional<std::string> ChooseBattleFile(QWidget* parent, const std::string& title,
                                            const std::string& initialFile, bool save);
// The autosave's location dialog, proposing VESK-AutoSave.txt in the documents folder.
std::optional<std::string> ChooseAutosaveLocation(QWidget* parent);

}  // namespace vesk
