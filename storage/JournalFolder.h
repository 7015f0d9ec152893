#pragma once

#include <ctime>
#include <optional>
#include <string>

namespace vesk {

// The folder of the journals, in the program's own data folder: one journal per running VESK
// ("running-<process>-<n>.journal"), locked by its program for as long as it runs; the journals of
// programs that ended without closing theirs; and those the game master chose not to bring back,
// kept aside with their date ("journal 2025-03-01 21-04-55.kept"), the last three of them.

// A free name for this program's journal, the folder made when it is missing. Empty, with the
// reason, when the folder cannot hold a journal.
std::string NewJournalPath(const std::string& folder, std::string& reason);

// A journal that a program left without closing it, held under this program's lock until it is
// let go, so that no other VESK offers it at the same time.
class LeftJournal {
public:
    LeftJournal(std::string path, int fd, std::string bytes, std::time_t written);
    ~LeftJournal();
    LeftJournal(LeftJournal&& other) noexcept;
    LeftJournal& operator=(LeftJournal&& other) noexcept;
    LeftJournal(const LeftJournal&) = delete;
    LeftJournal& operator=(const LeftJournal&) = delete;

    const std::string& path() const { return path_; }
    const std::string& bytes() const { return bytes_; }
    // When it was last written: when its program died.
    std::time_t written() const { return written_; }

    // Brought back (or empty): gone from the folder.
    void Remove();
    // Not brought back: kept in the same folder under its date, the older kept ones beyond the
    // last three removed. Returns the name it is kept under, empty when it could not be renamed.
    std::string SetAside();

private:
    std::string path_;
    int fd_ = -1;
    std::string bytes_;
    std::time_t written_ = 0;
};

// The newest journal of the folder that no running program holds and no clean exit closed; a
// closed one met on the way is removed. The others wait for a later start.
std::optional<LeftJournal> FindLeftJournal(const std::string& folder);

// The kept name of a journal last written at `written`: "journal 2025-03-01 21-04-55.kept".
std::string KeptJournalName(std::time_t written);
inline constexpr int kKeptJournals = 3;

}  // namespace vesk
