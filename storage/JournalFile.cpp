/*
 * Lays records out as checksummed bytes and reads them back. AppendRecordBytes copies a payload
 * into one buffer, while FrameOf gives only the bytes around a payload that stays where it is;
 * both yield the same layout. ReadJournal takes that layout apart again, so the two writers, the
 * reader and RecordSize have to change together.
 */
#include "storage/JournalFile.h"

#include <zlib.h>

namespace vesk {

namespace {

// Lowest byte first, whatever the machine's own order: 258 becomes 02 01 00 00.
void PutWord(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

std::uint32_t GetWord(std::string_view bytes) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
    return value;
}

std::uint32_t Checksum(std::string_view bytes) {
    return static_cast<std::uint32_t>(
        crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<z_size_t>(bytes.size())));
}

}  // namespace

RecordFrame FrameOf(std::uint8_t kind, std::string_view payload) {
    RecordFrame frame;
    PutWord(frame.head, static_cast<std::uint32_t>(payload.size()));
    frame.head += static_cast<char>(kind);
    auto checksum = crc32_z(0, reinterpret_cast<const Bytef*>(frame.head.data()), frame.head.size());
    // Carried on from the head's checksum, which equals one pass over head and payload joined, as
    // ReadJournal computes it.
    checksum = crc32_z(checksum, reinterpret_cast<const Bytef*>(payload.data()), payload.size());
    PutWord(frame.tail, static_cast<std::uint32_t>(checksum));
    return frame;
}

void AppendRecordBytes(std::string& out, std::uint8_t kind, std::string_view payload) {
    const std::size_t start = out.size();
    out.reserve(start + RecordSize(payload.size()));
    PutWord(out, static_cast<std::uint32_t>(payload.size()));
    out += static_cast<char>(kind);
    out += payload;
    // Begins at start, so that records already in out do not enter this one's checksum.
    PutWord(out, Checksum(std::string_view(out).substr(start)));
}

JournalContents ReadJournal(std::string_view bytes) {
    JournalContents contents;
    if (!bytes.starts_with(kJournalMagic)) {
        contents.damaged = !bytes.empty();
        return contents;
    }
    contents.isJournal = true;
    std::size_t at = kJournalMagic.size();
    // at never passes the end, so the subtraction cannot wrap.
    while (bytes.size() - at >= RecordSize(0)) {
        const std::size_t length = GetWord(bytes.substr(at, 4));
        // Compared without adding, so that a huge length cannot wrap around.
        if (length > bytes.size() - at - RecordSize(0)) break;
        const std::string_view checked = bytes.substr(at, 5 + length);
        if (Checksum(checked) != GetWord(bytes.substr(at + 5 + length, 4))) break;
        const auto kind = static_cast<std::uint8_t>(checked[4]);
        // Set anew by each valid record: a mark followed by another record no longer counts.
        contents.closed = kind == kJournalClosedKind;
        if (!contents.closed) contents.records.push_back({kind, std::string(checked.substr(5))});
        at += RecordSize(length);
    }
    contents.validBytes = at;
    contents.damaged = at < bytes.size();
    return contents;
}

}  // namespace vesk
