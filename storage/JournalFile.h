#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

// The journal keeps every step of the running battle on the disk as it ends, so that a crash
// loses nothing. Its own layer knows records, not steps: a kind and a payload of bytes, each
// record with its length and a CRC-32, so that a torn or damaged tail is never read as a record.
struct JournalRecord {
    std::uint8_t kind = 0;
    std::string payload;

    bool operator==(const JournalRecord&) const = default;
};

// The first bytes of every journal.
inline constexpr std::string_view kJournalMagic = "VESK journal 1\n";
// The record a clean exit leaves where it cannot remove its journal.
inline constexpr std::uint8_t kJournalClosedKind = 0xFF;

// A record as it stands on the disk: the payload's length (4 bytes, little-endian), the kind
// (1 byte), the payload, and the CRC-32 of all that (4 bytes, little-endian).
void AppendRecordBytes(std::string& out, std::uint8_t kind, std::string_view payload);
// The bytes before and after a record's payload, for writing a long payload where it lies.
struct RecordFrame {
    std::string head;
    std::string tail;
};
RecordFrame FrameOf(std::uint8_t kind, std::string_view payload);
inline constexpr std::size_t RecordSize(std::size_t payloadSize) {
    return 4 + 1 + payloadSize + 4;
}

struct JournalContents {
    bool isJournal = false;              // the bytes begin with the magic
    std::vector<JournalRecord> records;  // the valid prefix, in order
    std::size_t validBytes = 0;          // where the valid prefix ends, the magic included
    bool damaged = false;                // bytes follow the valid prefix: a torn or damaged tail
    // Whether the last valid record is the clean exit's mark; it is not among the records.
    bool closed = false;
};

// The records of a journal up to the first one that is incomplete or fails its checksum.
JournalContents ReadJournal(std::string_view bytes);

}  // namespace vesk
