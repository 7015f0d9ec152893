// Feeds arbitrary bytes to the journal's reader and to what brings a battle back from it. Whatever
// the bytes, nothing may crash. What the reader reads must be exactly what the bytes hold: its
// records written again give the valid prefix byte for byte, and that prefix reads alone as a
// whole journal with the same records. A battle brought back undoes and redoes its whole history,
// and is a battle the journal can copy again.
#include "FuzzSupport.h"
#include "engine/Battle.h"
#include "engine/History.h"
#include "storage/BattleJournal.h"
#include "storage/BattleSnapshot.h"
#include "storage/JournalFile.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

using vesk::fuzz::Require;

namespace {

void ReadRecords(std::string_view bytes) {
    const vesk::JournalContents contents = vesk::ReadJournal(bytes);
    Require(contents.validBytes <= bytes.size());
    Require(contents.damaged == (contents.validBytes < bytes.size()));
    if (!contents.isJournal) {
        Require(contents.records.empty() && contents.validBytes == 0 && !contents.closed);
        return;
    }
    std::string again(vesk::kJournalMagic);
    for (const vesk::JournalRecord& record : contents.records)
        vesk::AppendRecordBytes(again, record.kind, record.payload);
    if (contents.closed) vesk::AppendRecordBytes(again, vesk::kJournalClosedKind, {});
    // Records before a clean exit's mark are read over it; a mark between records leaves no trace.
    Require(again.size() <= contents.validBytes);
    if (again.size() == contents.validBytes) Require(again == bytes.substr(0, contents.validBytes));

    const vesk::JournalContents prefix = vesk::ReadJournal(bytes.substr(0, contents.validBytes));
    Require(prefix.records == contents.records && !prefix.damaged && prefix.closed == contents.closed);
}

void BringBattleBack(std::string_view bytes) {
    std::optional<vesk::BroughtBack> brought = vesk::BringBack(bytes);
    if (!brought) return;
    (void)vesk::WorthBringingBack(*brought);
    (void)vesk::BringBackQuestion(*brought);
    vesk::Battle& battle = *brought->battle;
    vesk::History& history = *brought->history;
    const std::size_t point = history.Point();
    while (history.CanUndo()) history.Undo(battle);
    while (history.CanRedo()) history.Redo(battle);
    history.GoTo(battle, point);
    vesk::Battle copied;
    Require(vesk::ReadSnapshot(vesk::SnapshotBytes(battle), copied));
}

// The input as records without their checksums (a length of 4 bytes, a kind, the payload), so
// that the fuzzer reaches what the records hold rather than stopping at a checksum.
std::string WithChecksums(std::string_view bytes) {
    std::string journal(vesk::kJournalMagic);
    while (bytes.size() >= 5) {
        std::uint32_t length = 0;
        for (int i = 3; i >= 0; --i)
            length = (length << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
        const auto kind = static_cast<std::uint8_t>(bytes[4]);
        bytes.remove_prefix(5);
        const std::string_view payload = bytes.substr(0, std::min<std::size_t>(length, bytes.size()));
        vesk::AppendRecordBytes(journal, kind, payload);
        bytes.remove_prefix(payload.size());
    }
    return journal;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ReadRecords(bytes);
    BringBattleBack(bytes);
    BringBattleBack(WithChecksums(bytes));
    return 0;
}
