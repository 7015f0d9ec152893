/*
 * Builds journals in memory and reads them back, so the byte format is checked without files,
 * locks or a writer. Encode puts the magic in front, appends records and notes where each one
 * ends; ReadJournal must then return the records, the count of valid bytes and the damaged and
 * closed flags. The cut and flip tests use the noted ends to work out how many whole records stand
 * before the spot they spoil.
 */
#include "storage/JournalFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vesk {
namespace {

// The order matters to the tests below: the last three records are short because the tests spoil
// them byte by byte and read the whole journal again each time, and ends[2] has to be the start of
// a record that others follow.
std::vector<JournalRecord> SampleRecords() {
    std::string binary;
    for (int byte = 0; byte < 256; ++byte) binary += static_cast<char>(byte);
    return {
        {1, std::string(70000, 'b')},  // a whole battle
        {2, "Take (Grûk)"},
        {2, ""},
        {3, binary},
        {2, std::string("\0\0\0\0", 4)},
        {4, "x"},
        {2, "Attack (Orc 2) with damage"},
    };
}

struct Encoded {
    std::string bytes;
    // Offsets count from the start of the journal, magic included, so record i lies between ends[i
    // - 1] and ends[i], and record 0 begins at kJournalMagic.size().
    std::vector<std::size_t> ends;  // where each record ends
};

Encoded Encode(const std::vector<JournalRecord>& records) {
    Encoded encoded{std::string(kJournalMagic), {}};
    for (const JournalRecord& record : records) {
        AppendRecordBytes(encoded.bytes, record.kind, record.payload);
        encoded.ends.push_back(encoded.bytes.size());
    }
    return encoded;
}

// The count must not be above records.size(), or the end iterator would lie outside the vector.
std::vector<JournalRecord> FirstRecords(const std::vector<JournalRecord>& records, std::size_t count) {
    return {records.begin(), records.begin() + static_cast<std::ptrdiff_t>(count)};
}

TEST(JournalFile, ReadsBackEveryRecordItWrote) {
    const std::vector<JournalRecord> records = SampleRecords();
    const Encoded encoded = Encode(records);
    // Ties RecordSize to what AppendRecordBytes really adds: the magic plus the computed size of
    // each record must give the length exactly.
    EXPECT_EQ(
        encoded.bytes.size(), kJournalMagic.size() + [&] {
            std::size_t sum = 0;
            for (const JournalRecord& record : records) sum += RecordSize(record.payload.size());
            return sum;
        }());
    const JournalContents contents = ReadJournal(encoded.bytes);
    EXPECT_TRUE(contents.isJournal);
    EXPECT_EQ(contents.records, records);
    EXPECT_EQ(contents.validBytes, encoded.bytes.size());
    EXPECT_FALSE(contents.damaged);
    EXPECT_FALSE(contents.closed);

    // The magic alone is a whole journal without records, not a torn one.
    const JournalContents empty = ReadJournal(kJournalMagic);
    EXPECT_TRUE(empty.isJournal);
    EXPECT_TRUE(empty.records.empty());
    EXPECT_FALSE(empty.damaged);
}

TEST(JournalFile, BytesWithoutTheMagicAreNoJournal) {
    // Encoded with the magic and then stripped of it, so the record itself is sound and its
    // missing header is the reason for refusal.
    const std::string record = Encode({{2, "Take"}}).bytes.substr(kJournalMagic.size());
    for (const std::string& bytes : std::vector<std::string>{
             std::string(), std::string(kJournalMagic.substr(0, 5)), record,
             "\"KorvaTools - VESK - v1.0\"\r\n-1,0,0,0\r\n", "vesk journal 1\n" + record}) {
        const JournalContents contents = ReadJournal(bytes);
        EXPECT_FALSE(contents.isJournal) << bytes;
        EXPECT_TRUE(contents.records.empty()) << bytes;
        EXPECT_EQ(contents.validBytes, 0u) << bytes;
    }
}

// A journal cut at any byte of its last three records (a write the crash tore) gives exactly the
// records that are whole, and says that a tail follows them.
TEST(JournalFile, ACutAnywhereInTheLastThreeRecordsGivesTheWholeOnesBeforeIt) {
    const std::vector<JournalRecord> records = SampleRecords();
    const Encoded encoded = Encode(records);
    // With seven records this is ends[3], so the cuts run through the records at 4, 5 and 6. The
    // first cut falls exactly on a boundary.
    const std::size_t firstCut = encoded.ends[records.size() - 4];
    for (std::size_t cut = firstCut; cut < encoded.bytes.size(); ++cut) {
        // Becomes the number of records that end at or before the cut. The search stops within
        // ends because the cut is always below the last end, and the result is at least 4, which
        // keeps ends[whole - 1] valid.
        std::size_t whole = 0;
        while (encoded.ends[whole] <= cut) ++whole;
        const JournalContents contents = ReadJournal(std::string_view(encoded.bytes).substr(0, cut));
        ASSERT_EQ(contents.records, FirstRecords(records, whole)) << "cut at " << cut;
        EXPECT_EQ(contents.validBytes, encoded.ends[whole - 1]) << "cut at " << cut;
        // A cut on a record's end leaves no stray bytes, so such a journal reads as shorter but
        // undamaged.
        EXPECT_EQ(contents.damaged, cut != encoded.ends[whole - 1]) << "cut at " << cut;
    }
}

// A changed byte anywhere in a record (its length, kind, payload or checksum) ends the journal
// before that record: it is never read, nor anything after it.
TEST(JournalFile, AFlippedByteEndsTheJournalBeforeItsRecord) {
    const std::vector<JournalRecord> records = SampleRecords();
    const Encoded encoded = Encode(records);
    for (std::size_t index = records.size() - 3; index < records.size(); ++index) {
        for (std::size_t at = encoded.ends[index - 1]; at < encoded.ends[index]; ++at) {
            // The lowest bit, the highest bit and all eight; none of the masks is zero, so the
            // byte really changes.
            for (const int flip : {0x01, 0x80, 0xFF}) {
                std::string bytes = encoded.bytes;
                bytes[at] = static_cast<char>(static_cast<unsigned char>(bytes[at]) ^ flip);
                const JournalContents contents = ReadJournal(bytes);
                ASSERT_EQ(contents.records, FirstRecords(records, index))
                    << "byte " << at << " ^ " << int(flip);
                EXPECT_TRUE(contents.damaged);
            }
        }
    }
    // A length that claims more than the whole file is a damaged tail too.
    std::string bytes = encoded.bytes;
    // ends[2] is where the fourth record starts, so the three before it must survive.
    for (std::size_t at = encoded.ends[2]; at < encoded.ends[2] + 4; ++at) bytes[at] = '\xFF';
    EXPECT_EQ(ReadJournal(bytes).records, FirstRecords(records, 3));
}

TEST(JournalFile, TheCleanExitsMarkClosesTheJournalOnlyWhenItComesLast) {
    std::string bytes = Encode({{1, "battle"}, {2, "Take"}}).bytes;
    AppendRecordBytes(bytes, kJournalClosedKind, {});
    JournalContents contents = ReadJournal(bytes);
    EXPECT_TRUE(contents.closed);
    EXPECT_EQ(contents.records, (std::vector<JournalRecord>{{1, "battle"}, {2, "Take"}}));

    AppendRecordBytes(bytes, 2, "Nothing");
    contents = ReadJournal(bytes);
    EXPECT_FALSE(contents.closed);
    // The battle and the two steps make three: the mark in the middle is not handed out as a
    // record, yet it does not stop the reading either.
    EXPECT_EQ(contents.records.size(), 3u);
}

}  // namespace
}  // namespace vesk
