/*
 * Keeps three maps, by battle number, path and run number, behind lookups that give a pointer into
 * the map, or nullptr for a key never set. The free functions take the number from the battle's
 * state.
 */
#include "engine/BattleFiles.h"

#include "engine/Battle.h"

#include <utility>

namespace vesk {

const std::string* BattleFiles::OwnFile(int number) const {
    const auto own = ownFiles_.find(number);
    return own == ownFiles_.end() ? nullptr : &own->second.path;
}

void BattleFiles::SetOwnFile(int number, const std::string& path) {
    // Replaces the whole record, so a caption that named the whole path goes back to the title.
    ownFiles_[number] = OwnFileFacts{path, false};
}

void BattleFiles::ShowWholePath(int number) {
    // Uses find, since operator[] would add a record with an empty path, which OwnFile would then
    // report as a file.
    const auto own = ownFiles_.find(number);
    if (own != ownFiles_.end()) own->second.wholePath = true;
}

bool BattleFiles::ShowsWholePath(int number) const {
    const auto own = ownFiles_.find(number);
    return own != ownFiles_.end() && own->second.wholePath;
}

const FileText* BattleFiles::LastText(const std::string& path) const {
    const auto text = texts_.find(path);
    return text == texts_.end() ? nullptr : &text->second;
}

void BattleFiles::Remember(const std::string& path, FileText text) {
    texts_[path] = std::move(text);
}

const std::string* BattleFiles::AutosaveFile(int number) const {
    const auto file = autosaveFiles_.find(number);
    return file == autosaveFiles_.end() ? nullptr : &file->second;
}

void BattleFiles::SetAutosaveFile(int number, const std::string& path) {
    autosaveFiles_[number] = path;
}

const std::string* OwnFile(const Battle& battle) {
    return battle.Files.OwnFile(battle.State.BattleNumber);
}

const std::string* AutosaveFile(const Battle& battle) {
    return battle.Files.AutosaveFile(battle.State.RunNumber);
}

}  // namespace vesk
