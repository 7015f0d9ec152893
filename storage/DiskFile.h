#pragma once

#include <cstddef>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vesk {

// Why a whole file could not be written.
struct WriteFailure {
    enum class Problem {
        NoName,          // the path is empty
        NoFolder,        // the folder cannot be opened (it does not exist, or is no folder)
        Folder,          // a folder stands at the path
        NotRegular,      // a FIFO, a device or a socket stands at the path
        LinksGoRound,    // the links at the path never reach a file
        MarkedReadOnly,  // the file is marked read-only
        NotWritable,     // the file cannot be opened for writing
        NoTemporary,     // no temporary file can be made beside the file (a read-only folder)
        WriteFailed,     // writing or syncing the temporary file failed (a full disk)
        CloseFailed,     // closing it failed
        ReplaceFailed,   // it could not take the file's place
        RemoveFailed,    // the file could not be removed
    };
    Problem problem = Problem::NoName;
    // The step, as the battle file's messages name it: " opening file", " writing to file" or
    // " closing file".
    std::string stage;
    // The file that was to be replaced (after the links its path leads through).
    std::string file;
    // What the system said, "" when it was not asked.
    std::string system;
};

// The failure in words, naming the file: "/battles/fight.txt.players is a folder".
std::string DescribeWriteFailure(const WriteFailure& failure);

// What a write does with a symbolic link at the path: the battle file replaces the file the link
// leads to and keeps the link; a side file replaces the link itself, so that a link can never make
// it overwrite another file.
enum class AtLink { ReplaceItsFile, ReplaceLink };

// The file a write with AtLink::ReplaceItsFile replaces: path with the links of its last part
// followed, also to a file that does not exist yet. path itself when it is no link.
std::string FileBehindLinks(const std::string& path);

// Writes text to path through a temporary file beside it, which then takes the file's place in one
// step: a failure never damages the file that was there, and once this returns true the text has
// reached the disk, so that a crash right after a save loses nothing. Only a regular file (and,
// with AtLink::ReplaceLink, a link) is replaced: anything else by that name (a folder, a FIFO, a
// device) and a file marked read-only are refused at once, without waiting on them.
bool WriteWholeFile(const std::string& path, std::string_view text, WriteFailure& failure,
                    AtLink atLink = AtLink::ReplaceItsFile);

// Removes the file or the link at path: a link itself, never what it leads to. A file marked
// read-only is refused, as WriteWholeFile refuses it.
bool RemoveFile(const std::string& path, WriteFailure& failure);

// Opens a regular file for reading; anything else (a folder, a FIFO, a device) is refused from its
// type, without waiting on it. nullptr when it is refused or cannot be opened.
std::unique_ptr<std::istream> OpenRegularFile(const std::string& path);

enum class ByteRead { Read, TooLarge, Failed };

// Appends what is left of in to bytes, but lets bytes grow to no more than limit: TooLarge when there
// is more. Failed when the stream fails anywhere, at its end too: a read that breaks off part-way
// is never taken for the whole file.
ByteRead ReadAtMost(std::istream& in, std::size_t limit, std::string& bytes);

// How many bytes in holds from where it stands, when it can tell (a file can; a pipe cannot). The
// stream stays where it stood.
std::optional<std::size_t> BytesLeft(std::istream& in);

}  // namespace vesk
