#pragma once

#include <string>
#include <string_view>

namespace vesk {

struct Battle;

// A whole copy of the battle in bytes, for the journal: the tables, the state the window shows,
// the log, the fresh bonuses, and which files the battles of the history belong to and which
// autosave file each run writes. Not kept: the preferences, and what VESK last wrote to each file,
// so that a battle brought back from the journal counts as changed.
std::string SnapshotBytes(const Battle& battle);

// Makes battle the copy the bytes hold; false, leaving battle a consistent empty battle, when
// they are damaged. Its preferences stay as they were.
bool ReadSnapshot(std::string_view bytes, Battle& battle);

// Whether every count and every reference of the battle names rows of the tables, as the program
// leaves them: a battle read from outside that does not is none to show.
bool WithinTables(const Battle& battle);

// What the file commands change outside the history: the last file name, which file each battle
// belongs to and which autosave file each run writes.
std::string FilesBytes(const Battle& battle);
// Takes them into battle; false, leaving battle as it was, when the bytes are damaged.
bool ReadFiles(std::string_view bytes, Battle& battle);

}  // namespace vesk
