#pragma once

#include <map>
#include <optional>
#include <string>

namespace vesk {

struct Battle;

// What VESK last wrote to or read from a battle file: the battle's text and the text of the hidden
// marks beside it. Marks that a save could not write are std::nullopt, so that the battle counts as
// differing from its file (and Exit asks) until a save writes them.
struct FileText {
    std::string battle;
    std::optional<std::string> marks;

    bool operator==(const FileText&) const = default;
};

// What is on the disk, as far as VESK wrote or read it. These are facts that undo never takes
// back: only the file commands and the autosave write them. The battle in the window is named by
// its BattleNumber and RunNumber, which the history does bring back, and so finds its own file,
// what that file holds and its autosave file here.
class BattleFiles {
public:
    // A number never given before: Open and New battle give one to the battle they bring, Begin
    // to the run of the clock it starts.
    int FreshNumber() { return nextNumber_++; }
    // The next fresh number; set again where the files come back from the journal.
    int NextNumber() const { return nextNumber_; }
    void SetNextNumber(int number) { nextNumber_ = number; }

    // The file battle `number` belongs to; nullptr while it has none.
    const std::string* OwnFile(int number) const;
    // Makes path the battle's own file; the caption names its title.
    void SetOwnFile(int number, const std::string& path);
    // After an Append the caption names the whole path of the battle's own file.
    void ShowWholePath(int number);
    bool ShowsWholePath(int number) const;

    // What VESK last wrote to or read from path; nullptr when it did neither.
    const FileText* LastText(const std::string& path) const;
    void Remember(const std::string& path, FileText text);

    // The file the autosave of run `number` writes; nullptr until the game master chose one.
    const std::string* AutosaveFile(int number) const;
    void SetAutosaveFile(int number, const std::string& path);

    struct OwnFileFacts {
        std::string path;
        bool wholePath = false;
    };
    // Every battle's own file and every run's autosave file, for the journal.
    const std::map<int, OwnFileFacts>& OwnFiles() const { return ownFiles_; }
    const std::map<int, std::string>& AutosaveFiles() const { return autosaveFiles_; }

private:
    std::map<int, OwnFileFacts> ownFiles_;
    std::map<std::string, FileText> texts_;
    std::map<int, std::string> autosaveFiles_;
    int nextNumber_ = 1;
};

// The own file of the battle in the window; nullptr while it has none.
const std::string* OwnFile(const Battle& battle);
// The file the autosave of the running battle writes; nullptr until one is chosen.
const std::string* AutosaveFile(const Battle& battle);

}  // namespace vesk
