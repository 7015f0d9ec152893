/*
 * Tests how a battle file becomes a Battle, in two steps: ReadBattleFileBytes takes bytes from a
 * stream and turns away other kinds of file and files that are too large, and ReadBattle parses a
 * text into the tables and the state. A typical test joins the header line, a line of four numbers
 * and some rows, hands them to Read and compares both the result and the battle. Others take their
 * text from BattleFileText, which holds writer and reader against each other. ExpectConsistent
 * states what must be true of a battle even after a failed read.
 */
#include "BattleFileSamples.h"
#include "engine/Records.h"
#include "storage/BattleFile.h"
#include "support/FailingStream.h"
#include "support/Fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vesk {
namespace {

using test::EveryFieldCombatant;
using test::Fixture;

ReadResult Read(const std::string& text, Battle& battle) {
    return ReadBattle(text, battle);
}

// The line that follows this one in a file holds the phase, the last bleeding phase, the number of
// combatants and the number of events: "-1,0,1,1" is one of each with no battle running.
const std::string kHeaderLine = "\"KorvaTools - VESK - v1.0\"\r\n";
// One combatant takes two lines. The tests rely on the 1 being AT, the text between the numbers
// Attacks, the last 20 OptHp and the last empty text Notes.
const std::string kGuardRows =
    "\"Guard\",0,0,0,0,0,0,0,0,0,0,1,0,\"\",20,20\r\n"
    "0,0,0,0,0,0,0,0,\"\",\"\",\"\"\r\n";

// Checks the invariants every reader result must keep.
void ExpectConsistent(const Battle& battle) {
    // The bounds are asserted first because the loops below index rows by these counts. A failed
    // ASSERT ends this function only; the calling test goes on.
    ASSERT_GE(battle.CombatantCount, 0);
    ASSERT_LE(battle.CombatantCount, kMaxRows);
    ASSERT_GE(battle.EventCount, 0);
    ASSERT_LE(battle.EventCount, kMaxRows);
    // Rows count from 1, so a reference of 0 means no combatant and the highest valid one equals
    // the count.
    for (int row = 1; row <= battle.CombatantCount; ++row) {
        EXPECT_GE(battle.combatant(row).ParryAt, 0);
        EXPECT_LE(battle.combatant(row).ParryAt, battle.CombatantCount);
        EXPECT_GE(battle.combatant(row).LastDefender, 0);
        EXPECT_LE(battle.combatant(row).LastDefender, battle.CombatantCount);
    }
    // Rows past the count must be blank, so that nothing of an earlier battle or a half-read row
    // stays behind. AT is copied from the row first, which leaves its value there unchecked.
    for (int row = battle.CombatantCount + 1; row <= kMaxRows; ++row) {
        Combatant empty;
        empty.AT = battle.combatant(row).AT;
        EXPECT_EQ(battle.combatant(row), empty) << "row " << row;
    }
    for (int row = battle.EventCount + 1; row <= kMaxRows; ++row) EXPECT_EQ(battle.event(row), BattleEvent{});
}

TEST(BattleFileRead, ARoundTripGivesTheSameTablesFieldForField) {
    Fixture saved;
    for (int i = 1; i <= 3; ++i) {
        const int row = ++saved.battle.CombatantCount;
        saved.battle.combatant(row) = EveryFieldCombatant(i);
    }
    // Both references stay within the three rows, since one outside them would come back as 0 and
    // the rows would differ.
    saved.battle.combatant(1).ParryAt = 3;
    saved.battle.combatant(3).LastDefender = 2;
    saved.battle.combatant(2).Name.clear();
    saved.AddEvent(-5, "");
    saved.AddEvent(32767, "Rocks fall, \"everyone\" hides\r\nnext line");
    saved.AddEvent(12, "Tür öffnet sich");
    saved.battle.State.Phase = 125;
    saved.battle.State.Last_Bleeding_Phase = 100;

    Battle loaded;
    ASSERT_EQ(Read(BattleFileText(saved.battle), loaded), ReadResult::Read);
    EXPECT_EQ(loaded.CombatantCount, 3);
    EXPECT_EQ(loaded.EventCount, 3);
    for (int row = 1; row <= 3; ++row) EXPECT_EQ(loaded.combatant(row), saved.battle.combatant(row)) << row;
    for (int row = 1; row <= 3; ++row) EXPECT_EQ(loaded.event(row), saved.battle.event(row)) << row;
    EXPECT_EQ(loaded.State.Phase, 125);
    EXPECT_EQ(loaded.State.Last_Bleeding_Phase, 100);
    EXPECT_EQ(BattleFileText(loaded), BattleFileText(saved.battle));
}

// The next autosave is the first multiple of ten above the phase, not the phase itself: 37 gives
// 40, but 40 gives 50. Phase -1 gives 0 by the same rule.
TEST(BattleFileRead, NextAutosaveIsWorkedOutFromThePhase) {
    struct Case {
        int phase;
        int nextAutoSave;
    };
    for (const Case c :
         {Case{-1, 0}, Case{0, 10}, Case{37, 40}, Case{40, 50}, Case{120, 130}, Case{125, 130}}) {
        Battle battle;
        const std::string text = kHeaderLine + std::to_string(c.phase) + ",0,0,0\r\n";
        ASSERT_EQ(Read(text, battle), ReadResult::Read) << c.phase;
        EXPECT_EQ(battle.State.Phase, c.phase);
        EXPECT_EQ(battle.State.Next_AutoSave, c.nextAutoSave) << c.phase;
    }
}

TEST(BattleFileRead, TheHeaderMustMatchExactly) {
    for (const char* header : {"\"KorvaTools - VESK - v1.1\"", "\"korvatools - vesk - v1.0\"",
                               "\"KorvaTools - VESK - v1.0 \"", "\"Guard\""}) {
        // What follows the header is a valid battle with one combatant, so only the header can
        // cause WrongFormat, and the count of 0 shows that no row was taken.
        Battle battle;
        EXPECT_EQ(Read(std::string(header) + "\r\n-1,0,1,1\r\n" + kGuardRows, battle),
                  ReadResult::WrongFormat)
            << header;
        EXPECT_EQ(battle.CombatantCount, 0);
    }
}

// What Open and Append read of a file: the start tells another kind of file at once, and a file
// larger than any battle is refused before it is read; a battle of any allowed size is read whole.
TEST(BattleFileRead, TheBytesOfAFileAreReadOnlyWhenTheyCanHoldABattle) {
    const std::string battle = kHeaderLine + "-1,0,1,0\r\n" + kGuardRows;
    // Line ends after a battle hold no items, so the size grows while the battle stays readable.
    // The size must not be below the battle's own, or the unsigned subtraction wraps around.
    auto padded = [&](std::size_t size) { return battle + std::string(size - battle.size(), '\n'); };
    struct SizeCase {
        const char* what;
        std::string bytes;
        ReadResult result;
        bool readWhole;  // else little more than the start is read
    };
    // Behind 4090 line ends the header's 24 characters fill bytes 4090 to 4113, so a first block
    // of 4096 bytes would hold just six of them and could not settle the question. That header has
    // no quotes and is accepted all the same.
    const SizeCase cases[] = {
        {"a battle file", battle, ReadResult::Read, true},
        {"another kind of file", std::string(1'000'000, 'x'), ReadResult::WrongFormat, false},
        {"another quoted text", "\"Dear Sir\"" + std::string(1'000'000, ' '), ReadResult::WrongFormat, false},
        {"an unclosed text", "\"Dear Sir" + std::string(1'000'000, ' '), ReadResult::WrongFormat, false},
        {"a text that begins as the header", "\"KorvaTools - VESK - v1.0" + std::string(1'000'000, ' '),
         ReadResult::WrongFormat, false},
        {"the header after 10,000 blank lines", std::string(20'000, '\n') + battle, ReadResult::Read, true},
        {"the header cut by the start's end", std::string(4090, '\n') + "KorvaTools - VESK - v1.0\r\n-1,0,0,0\r\n",
         ReadResult::Read, true},
        {"an empty file", "", ReadResult::Failed, true},
        {"a battle at the largest size", padded(kMaxBattleFileBytes), ReadResult::Read, true},
        {"one byte larger", padded(kMaxBattleFileBytes + 1), ReadResult::TooLarge, false},
    };
    for (const SizeCase& size : cases) {
        SCOPED_TRACE(size.what);
        test::FailingReadStream in(size.bytes, std::string::npos);
        std::string bytes;
        EXPECT_EQ(ReadBattleFileBytes(in, bytes), size.result);
        if (size.readWhole) {
            EXPECT_EQ(bytes.size(), size.bytes.size());
            EXPECT_TRUE(bytes == size.bytes);
        } else {
            // The texts of another kind hold about a million bytes, so this bound shows that they
            // were not read through. The file one byte over the limit must be refused as early.
            EXPECT_LT(in.HandedOut(), 65536u);
        }
    }
}

// The limit holds every battle the program's boxes let the game master make: a full battle whose
// every text is at the boxes' limit, in letters of four bytes, is read back.
TEST(BattleFileRead, TheLargestBattleOfTheBoxesIsWithinTheLimit) {
    // The limit counts characters while the file holds UTF-8, so each text takes four times
    // kMaxTextCharacters bytes.
    const std::string text = [] {
        std::string letters;
        for (std::size_t i = 0; i < kMaxTextCharacters; ++i) letters += "\xF0\x9F\x90\x89";  // a dragon
        return letters;
    }();
    auto full = std::make_unique<Battle>();
    full->CombatantCount = kMaxRows;
    full->EventCount = kMaxRows;
    for (int row = 1; row <= kMaxRows; ++row) {
        Combatant& c = full->combatant(row);
        c.Name = c.Attacks = c.MustParry = c.BonusPenalty = c.Notes = text;
        c.NextAction = c.Saves = c.Parry = c.WS = c.LastOB = c.Delay = c.MV = c.MN = c.AT = c.DB = -32768;
        full->event(row) = BattleEvent{-32768, text};
    }
    full->State.Phase = -1'000'000'000;
    full->State.Last_Bleeding_Phase = -1'000'000'000;
    const std::string file = BattleFileText(*full);
    EXPECT_LE(file.size(), kMaxBattleFileBytes);
    test::FailingReadStream in(file, std::string::npos);
    std::string bytes;
    EXPECT_EQ(ReadBattleFileBytes(in, bytes), ReadResult::Read);
    EXPECT_EQ(bytes.size(), file.size());
}

TEST(BattleFileRead, LineEndsOfEveryKindAndBlanksBeforeItemsAreAccepted) {
    const std::string crlf = kHeaderLine + "-1,0,1,1\r\n" + kGuardRows + "12,\"Gate opens\"\r\n";
    std::string lf = crlf;
    std::string cr = crlf;
    // Each pass shortens the first pair left: here the \r goes and \n remains, below the \n goes
    // and \r remains.
    for (std::size_t at; (at = lf.find("\r\n")) != std::string::npos;) lf.erase(at, 1);
    for (std::size_t at; (at = cr.find("\r\n")) != std::string::npos;) cr.erase(at + 1, 1);
    // A line end separates items as a comma does: the four numbers are spread over several lines,
    // one of them blank, and the last shares its line with the combatant. The final text ends with
    // the file.
    const std::string spread = kHeaderLine +
                               "-1,  0\n1\n\n1,\"Guard\",0,0,0,0,0,0,0,0,0,0,1,0,\"\",20,20\r\n" +
                               "0,0,0,0,0,0,0,0,\"\",\"\",\"\"\r\n12,  \"Gate opens\"";
    for (const std::string& text : {crlf, lf, cr, spread}) {
        Battle battle;
        ASSERT_EQ(Read(text, battle), ReadResult::Read) << text;
        EXPECT_EQ(battle.CombatantCount, 1);
        EXPECT_EQ(battle.combatant(1).Name, "Guard");
        EXPECT_EQ(battle.combatant(1).AT, 1);
        EXPECT_EQ(battle.combatant(1).OptHp, 20);
        EXPECT_EQ(battle.combatant(1).Notes, "");
        EXPECT_EQ(battle.event(1), (BattleEvent{12, "Gate opens"}));
    }
}

// An item that does not start with a number counts as 0, and one that does counts as far as the
// number goes, so 7x is 7. Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4. Both ends of
// the 16-bit range are accepted.
TEST(BattleFileRead, NumbersAreReadAsTheProgramReadsNumbers) {
    struct Case {
        const char* item;
        std::int16_t value;
    };
    for (const Case c : {Case{"abc", 0}, Case{"", 0}, Case{"-32768", -32768}, Case{"32767", 32767},
                         Case{"2.5", 2}, Case{"3.5", 4}, Case{"\"15\"", 15}, Case{"7x", 7}}) {
        Battle battle;
        const std::string text = kHeaderLine + "-1,0,0,1\r\n" + c.item + ",\"e\"\r\n";
        ASSERT_EQ(Read(text, battle), ReadResult::Read) << c.item;
        EXPECT_EQ(battle.event(1).Phase, c.value) << c.item;
    }
}

TEST(BattleFileRead, AFileInWindows1252KeepsItsAccentedLetters) {
    Battle battle;
    // A lone E9 before a blank is not valid UTF-8, so the text is taken as Windows-1252: E9 is é,
    // 80 the euro sign and 96 the en dash, each stored as its UTF-8 bytes.
    const std::string text = kHeaderLine + "-1,0,0,1\r\n12,\"Caf\xE9 \x80 \x96\"\r\n";
    ASSERT_EQ(Read(text, battle), ReadResult::Read);
    EXPECT_EQ(battle.event(1).Description, "Caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x93");
}

// Each text is decoded on its own: a file saved as UTF-8 with one stray byte keeps its other names.
TEST(BattleFileRead, EachTextIsDecodedOnItsOwn) {
    Battle battle;
    // Name and notes are valid UTF-8 and stay as they are. Attacks has a lone E9, and the event a
    // lone 80 and a C3 with nothing after it, so these two are converted: that C3 becomes Ã, the
    // bytes C3 83.
    const std::string text =
        kHeaderLine + "-1,0,1,1\r\n" + "\"\xC3\x86rwyn\",0,0,0,0,0,0,0,0,0,0,1,0,\"Caf\xE9 axe\",20,20\r\n" +
        "0,0,0,0,0,0,0,0,\"\",\"\",\"Gr\xC3\xB6\xC3\x9F" + "e\"\r\n" + "12,\"\x80 5 \xC3\"\r\n";
    ASSERT_EQ(Read(text, battle), ReadResult::Read);
    EXPECT_EQ(battle.combatant(1).Name, "\xC3\x86rwyn");
    EXPECT_EQ(battle.combatant(1).Attacks, "Caf\xC3\xA9 axe");
    // The literal is split before the e because e is a hex digit and would be taken into the
    // escape \x9F.
    EXPECT_EQ(battle.combatant(1).Notes,
              "Gr\xC3\xB6\xC3\x9F"
              "e");
    EXPECT_EQ(battle.event(1).Description, "\xE2\x82\xAC 5 \xC3\x83");
}

// A comma and a line end both end an item, an empty one too; a line with nothing on it holds no item.
TEST(BattleFileRead, AnEmptyItemAtALineEndIsAnItem) {
    struct Case {
        const char* what;
        std::string text;
        std::int16_t optHp;
        const char* notes;
    };
    const std::string guard = "\"Guard\",0,0,0,0,0,0,0,0,0,0,1,0,\"\",20,";
    const std::string second = "0,0,0,0,0,0,0,0,\"\",\"\",";
    const std::string event = "12,\"Gate opens\"";
    const std::vector<Case> cases = {
        {"empty number", kHeaderLine + "-1,0,1,1\r\n" + guard + "\r\n" + second + "\"N\"\r\n" + event, 0,
         "N"},
        {"empty text", kHeaderLine + "-1,0,1,1\r\n" + guard + "20\r\n" + second + "\r\n" + event, 20, ""},
        {"blanks before the line end", kHeaderLine + "-1,0,1,1\r\n" + guard + "  \n" + second + " \r" + event,
         0, ""},
        {"blank lines between and after",
         kHeaderLine + "\r\n-1,0,1,1\r\n\r\n" + guard + "20\r\n  \r\n" + second + "\"\"\r\n\n" + event +
             "\r\n\r\n",
         20, ""},
    };
    for (const Case& c : cases) {
        Battle battle;
        ASSERT_EQ(Read(c.text, battle), ReadResult::Read) << c.what;
        EXPECT_EQ(battle.combatant(1).OptHp, c.optHp) << c.what;
        EXPECT_EQ(battle.combatant(1).Notes, c.notes) << c.what;
        // A skipped empty item would move each later one up a place: in the first case Notes would
        // take the event's 12 instead of N. The event comes last, so it shows such a shift.
        EXPECT_EQ(battle.event(1), (BattleEvent{12, "Gate opens"})) << c.what;
    }
    // A comma at the very end of the file ends an empty item as well.
    Battle battle;
    ASSERT_EQ(Read(kHeaderLine + "-1,0,0,1\r\n12,", battle), ReadResult::Read);
    EXPECT_EQ(battle.event(1), (BattleEvent{12, ""}));
}

TEST(BattleFileRead, AByteOrderMarkBeforeTheHeaderIsIgnored) {
    Battle battle;
    EXPECT_EQ(Read("\xEF\xBB\xBF" + kHeaderLine + "-1,0,0,1\r\n12,\"\xC3\xA9\"\r\n", battle),
              ReadResult::Read);
    EXPECT_EQ(battle.event(1).Description, "\xC3\xA9");
}

// Each broken file fails, and leaves a consistent battle with no battle running.
TEST(BattleFileRead, BrokenFilesFailAndLeaveAConsistentBattle) {
    struct Case {
        const char* what;
        std::string text;
        int combatantsKept;
        int eventsKept = 0;
    };
    const std::string second =
        "\"Orc\",0,0,0,0,0,0,0,0,0,0,1,0,\"\",20,20\r\n0,0,0,0,0,0,0,0,\"\",\"\",\"\"\r\n";
    // Rows read in full before the fault are kept and a row cut short is not: the truncated file
    // counts two combatants and keeps Guard alone. A count outside 0 to 100 keeps nothing, even
    // where Guard's rows follow it.
    const std::vector<Case> cases = {
        {"empty file", "", 0},
        {"header only", kHeaderLine, 0},
        {"truncated in a combatant", kHeaderLine + "40,0,2,0\r\n" + kGuardRows + "\"Orc\",0,0", 1},
        {"unclosed text", kHeaderLine + "40,0,1,0\r\n" + "\"Guard,0,0,0", 0},
        {"fewer events than counted", kHeaderLine + "40,0,1,2\r\n" + kGuardRows + "12,\"A\"\r\n", 1, 1},
        {"number past 16 bits",
         kHeaderLine + "40,0,2,0\r\n" + kGuardRows + "\"Orc\",32768" + second.substr(6), 1},
        {"number below 16 bits", kHeaderLine + "40,0,1,1\r\n" + kGuardRows + "-32769,\"A\"\r\n", 1},
        {"phase far out of range", kHeaderLine + "99999999999,0,0,0\r\n", 0},
        {"negative combatant count", kHeaderLine + "40,0,-1,0\r\n", 0},
        {"negative event count", kHeaderLine + "40,0,0,-3\r\n", 0},
        {"more than 100 combatants", kHeaderLine + "40,0,101,0\r\n" + kGuardRows, 0},
        {"more than 100 events", kHeaderLine + "40,0,0,101\r\n12,\"A\"\r\n", 0},
    };
    for (const Case& c : cases) {
        Fixture f;
        // Set beforehand so that the check below proves the reset. The phase must likewise end at
        // -1, though many of these files give 40.
        f.battle.State.Acting_Combatant = 5;
        EXPECT_EQ(Read(c.text, f.battle), ReadResult::Failed) << c.what;
        EXPECT_EQ(f.battle.CombatantCount, c.combatantsKept) << c.what;
        EXPECT_EQ(f.battle.EventCount, c.eventsKept) << c.what;
        EXPECT_EQ(f.battle.State.Phase, -1) << c.what;
        EXPECT_EQ(f.battle.State.Acting_Combatant, 0) << c.what;
        if (c.combatantsKept > 0) {
            EXPECT_EQ(f.battle.combatant(1).Name, "Guard") << c.what;
        }
        // This also looks at the row after the last one kept, where parts of a half-read Orc would
        // show.
        ExpectConsistent(f.battle);
    }
}

TEST(BattleFileRead, ReferencesPastTheTableBecomeNone) {
    Fixture saved;
    saved.AddCombatant("A");
    saved.AddCombatant("B");
    saved.battle.combatant(1).ParryAt = 2;
    // With two combatants only 1 and 2 are valid. The 7 and the -4 become 0 without failing the
    // file.
    saved.battle.combatant(1).LastDefender = 7;
    saved.battle.combatant(2).ParryAt = -4;
    saved.battle.combatant(2).LastDefender = 1;
    Battle battle;
    ASSERT_EQ(Read(BattleFileText(saved.battle), battle), ReadResult::Read);
    EXPECT_EQ(battle.combatant(1).ParryAt, 2);
    EXPECT_EQ(battle.combatant(1).LastDefender, 0);
    EXPECT_EQ(battle.combatant(2).ParryAt, 0);
    EXPECT_EQ(battle.combatant(2).LastDefender, 1);
    ExpectConsistent(battle);
}

TEST(BattleFileRead, ReadingReplacesEveryRowThatWasThere) {
    Fixture f;
    for (const char* name : {"A", "B", "C"}) f.AddCombatant(name);
    f.AddEvent(5, "old");
    // Rows 2 and 3 and the old event must be blanked, not just left out of the counts;
    // ExpectConsistent looks at them.
    ASSERT_EQ(Read(kHeaderLine + "-1,0,1,0\r\n" + kGuardRows, f.battle), ReadResult::Read);
    EXPECT_EQ(f.battle.CombatantCount, 1);
    EXPECT_EQ(f.battle.EventCount, 0);
    ExpectConsistent(f.battle);
}

}  // namespace
}  // namespace vesk
