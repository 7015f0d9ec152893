/*
 * Checks how the bytes of battle files become UTF-8. Text that is already valid UTF-8 passes
 * unchanged, and anything else is converted byte by byte from Windows-1252. The first test runs
 * two lookup tables through the converter one byte at a time, gathering input and expected output
 * as it goes, then sends the gathered bytes through ReadBattle as an event description. The second
 * tests the decision itself, with valid and malformed sequences.
 */
#include "engine/Battle.h"
#include "storage/BattleFile.h"
#include "storage/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>

namespace vesk {
namespace {

struct Mapped {
    // An int, so that values from 0x80 up stay positive and print as hex numbers in failure
    // messages; the check casts it to char.
    int byte;
    const char* utf8;
};

// Every assigned byte from 0x80 to 0xFF and its character in UTF-8, as the system's iconv
// converts it from WINDOWS-1252: a table of its own, not the program's.
const Mapped kWindows1252[] = {
    {0x80, "\xE2\x82\xAC"}, {0x82, "\xE2\x80\x9A"}, {0x83, "\xC6\x92"},     {0x84, "\xE2\x80\x9E"},
    {0x85, "\xE2\x80\xA6"}, {0x86, "\xE2\x80\xA0"}, {0x87, "\xE2\x80\xA1"}, {0x88, "\xCB\x86"},
    {0x89, "\xE2\x80\xB0"}, {0x8A, "\xC5\xA0"},     {0x8B, "\xE2\x80\xB9"}, {0x8C, "\xC5\x92"},
    {0x8E, "\xC5\xBD"},     {0x91, "\xE2\x80\x98"}, {0x92, "\xE2\x80\x99"}, {0x93, "\xE2\x80\x9C"},
    {0x94, "\xE2\x80\x9D"}, {0x95, "\xE2\x80\xA2"}, {0x96, "\xE2\x80\x93"}, {0x97, "\xE2\x80\x94"},
    {0x98, "\xCB\x9C"},     {0x99, "\xE2\x84\xA2"}, {0x9A, "\xC5\xA1"},     {0x9B, "\xE2\x80\xBA"},
    {0x9C, "\xC5\x93"},     {0x9E, "\xC5\xBE"},     {0x9F, "\xC5\xB8"},     {0xA0, "\xC2\xA0"},
    {0xA1, "\xC2\xA1"},     {0xA2, "\xC2\xA2"},     {0xA3, "\xC2\xA3"},     {0xA4, "\xC2\xA4"},
    {0xA5, "\xC2\xA5"},     {0xA6, "\xC2\xA6"},     {0xA7, "\xC2\xA7"},     {0xA8, "\xC2\xA8"},
    {0xA9, "\xC2\xA9"},     {0xAA, "\xC2\xAA"},     {0xAB, "\xC2\xAB"},     {0xAC, "\xC2\xAC"},
    {0xAD, "\xC2\xAD"},     {0xAE, "\xC2\xAE"},     {0xAF, "\xC2\xAF"},     {0xB0, "\xC2\xB0"},
    {0xB1, "\xC2\xB1"},     {0xB2, "\xC2\xB2"},     {0xB3, "\xC2\xB3"},     {0xB4, "\xC2\xB4"},
    {0xB5, "\xC2\xB5"},     {0xB6, "\xC2\xB6"},     {0xB7, "\xC2\xB7"},     {0xB8, "\xC2\xB8"},
    {0xB9, "\xC2\xB9"},     {0xBA, "\xC2\xBA"},     {0xBB, "\xC2\xBB"},     {0xBC, "\xC2\xBC"},
    {0xBD, "\xC2\xBD"},     {0xBE, "\xC2\xBE"},     {0xBF, "\xC2\xBF"},     {0xC0, "\xC3\x80"},
    {0xC1, "\xC3\x81"},     {0xC2, "\xC3\x82"},     {0xC3, "\xC3\x83"},     {0xC4, "\xC3\x84"},
    {0xC5, "\xC3\x85"},     {0xC6, "\xC3\x86"},     {0xC7, "\xC3\x87"},     {0xC8, "\xC3\x88"},
    {0xC9, "\xC3\x89"},     {0xCA, "\xC3\x8A"},     {0xCB, "\xC3\x8B"},     {0xCC, "\xC3\x8C"},
    {0xCD, "\xC3\x8D"},     {0xCE, "\xC3\x8E"},     {0xCF, "\xC3\x8F"},     {0xD0, "\xC3\x90"},
    {0xD1, "\xC3\x91"},     {0xD2, "\xC3\x92"},     {0xD3, "\xC3\x93"},     {0xD4, "\xC3\x94"},
    {0xD5, "\xC3\x95"},     {0xD6, "\xC3\x96"},     {0xD7, "\xC3\x97"},     {0xD8, "\xC3\x98"},
    {0xD9, "\xC3\x99"},     {0xDA, "\xC3\x9A"},     {0xDB, "\xC3\x9B"},     {0xDC, "\xC3\x9C"},
    {0xDD, "\xC3\x9D"},     {0xDE, "\xC3\x9E"},     {0xDF, "\xC3\x9F"},     {0xE0, "\xC3\xA0"},
    {0xE1, "\xC3\xA1"},     {0xE2, "\xC3\xA2"},     {0xE3, "\xC3\xA3"},     {0xE4, "\xC3\xA4"},
    {0xE5, "\xC3\xA5"},     {0xE6, "\xC3\xA6"},     {0xE7, "\xC3\xA7"},     {0xE8, "\xC3\xA8"},
    {0xE9, "\xC3\xA9"},     {0xEA, "\xC3\xAA"},     {0xEB, "\xC3\xAB"},     {0xEC, "\xC3\xAC"},
    {0xED, "\xC3\xAD"},     {0xEE, "\xC3\xAE"},     {0xEF, "\xC3\xAF"},     {0xF0, "\xC3\xB0"},
    {0xF1, "\xC3\xB1"},     {0xF2, "\xC3\xB2"},     {0xF3, "\xC3\xB3"},     {0xF4, "\xC3\xB4"},
    {0xF5, "\xC3\xB5"},     {0xF6, "\xC3\xB6"},     {0xF7, "\xC3\xB7"},     {0xF8, "\xC3\xB8"},
    {0xF9, "\xC3\xB9"},     {0xFA, "\xC3\xBA"},     {0xFB, "\xC3\xBB"},     {0xFC, "\xC3\xBC"},
    {0xFD, "\xC3\xBD"},     {0xFE, "\xC3\xBE"},     {0xFF, "\xC3\xBF"},
};

// The five bytes that Windows-1252 leaves unassigned keep the C1 control of the same number, so
// that no byte of an old file is lost.
const Mapped kUnassigned[] = {
    {0x81, "\xC2\x81"}, {0x8D, "\xC2\x8D"}, {0x8F, "\xC2\x8F"}, {0x90, "\xC2\x90"}, {0x9D, "\xC2\x9D"},
};

// Each byte alone, and all of them in one text of a battle file, which is read as Windows-1252
// because it is not UTF-8.
TEST(TextEncoding, EveryHighByteOfWindows1252ReadsAsItsCharacter) {
    std::string bytes;
    std::string characters;
    // Besides checking one byte, this appends to both strings, so they stay in step: the input for
    // the battle file and the text expected from it. Byte 0x80, for example, adds one byte to the
    // first and the three bytes E2 82 AC to the second.
    auto check = [&](const Mapped& m) {
        const std::string byte(1, static_cast<char>(m.byte));
        EXPECT_EQ(Windows1252ToUtf8(byte), m.utf8) << "byte 0x" << std::hex << m.byte;
        bytes += byte;
        characters += m.utf8;
    };
    for (const Mapped& m : kWindows1252) check(m);
    for (const Mapped& m : kUnassigned) check(m);
    // The 123 assigned and 5 unassigned bytes together make up 0x80 to 0xFF. A row missing from a
    // table fails here, before the file is built.
    ASSERT_EQ(bytes.size(), 128u);

    Battle battle;
    // All these bytes are 0x80 or higher, so none is a quote or a line break and the quoted field
    // needs no escaping. The text starts with 0x80, a continuation byte with no lead byte before
    // it, which already rules out UTF-8.
    const std::string file = "\"KorvaTools - VESK - v1.0\"\r\n-1,0,0,1\r\n12,\"" + bytes + "\"\r\n";
    ASSERT_EQ(ReadBattle(file, battle), ReadResult::Read);
    // Rows count from 1, so this is the single event in the file.
    EXPECT_EQ(battle.event(1).Description, characters);
}

TEST(TextEncoding, ATextThatIsUtf8StaysAsItIs) {
    // Covers the empty text, plain ASCII, and sequences of two, three and four bytes.
    for (const char* text : {"", "plain", "Caf\xC3\xA9", "\xE2\x82\xAC 5", "\xF0\x9F\x97\xA1"}) {
        EXPECT_TRUE(IsValidUtf8(text)) << text;
        EXPECT_EQ(DecodeTextItem(text), text);
    }
    // In order: a lead byte with nothing after it, a lone lead byte, an overlong form of "/", the
    // surrogate U+D800, and U+110000, one past the last code point. The last three have
    // well-formed lead and continuation bytes, so checking the bit patterns alone would let them
    // through.
    for (const char* text : {"Caf\xE9", "\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80"})
        EXPECT_FALSE(IsValidUtf8(text)) << text;
    // The fallback converts each byte separately: E9 becomes C3 A9, and the ASCII letters stay as
    // they are.
    EXPECT_EQ(DecodeTextItem("Caf\xE9"), "Caf\xC3\xA9");
    // A cut-off UTF-8 sequence is not dropped; its single byte C3 is read as the Windows-1252
    // character U+00C3, which is C3 83 in UTF-8.
    EXPECT_EQ(DecodeTextItem("\xC3"), "\xC3\x83");
}

}  // namespace
}  // namespace vesk
