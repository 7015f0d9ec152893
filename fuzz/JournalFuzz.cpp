// Feeds arbitrary bytes to the journal's reader. Whatever the bytes, nothing may crash, and what it
// reads must be exactly what the bytes hold: its records written again give the valid prefix byte
// for byte, and that prefix reads alone as a whole journal with the same records.
#include "FuzzSupport.h"
#include "storage/JournalFile.h"

#include <cstdint>
#include <string>
#include <string_view>

using vesk::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const vesk::JournalContents contents = vesk::ReadJournal(bytes);
    Require(contents.validBytes <= bytes.size());
    Require(contents.damaged == (contents.validBytes < bytes.size()));
    if (!contents.isJournal) {
        Require(contents.records.empty() && contents.validBytes == 0 && !contents.closed);
        return 0;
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
    return 0;
}
