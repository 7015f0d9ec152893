#include "actions/CommandStates.h"
#include "engine/Log.h"
#include "support/Fixture.h"
#include "support/LogRtf.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

using test::Fixture;

TEST(Log, EntriesAreFramedWithTheirPhase) {
    Fixture f;
    f.battle.State.Phase = 12;
    AppendLog(f.context, "Fred saved an action.");
    AppendLogDetail(f.context, "Orc bled 6 Hp.");
    EXPECT_EQ(f.battle.State.LogText.Text(),
              test::LogEntry(12, "Fred saved an action.") + "  Orc bled 6 Hp.\\par ");
    EXPECT_TRUE(ComputeBattleCommandStates(f.battle).log);

    f.battle.State.Phase = -1;
    AppendLog(f.context, "x");
    EXPECT_NE(f.battle.State.LogText.Text().find("\\b -1\\plain"), std::string::npos);
}

TEST(Log, BeginAndClearReplaceTheWholeLog) {
    Fixture f;
    f.battle.State.LogText.Replace("old");
    StartBattleLog(f.context);
    EXPECT_EQ(f.battle.State.LogText.Text(), test::LogBold("Battle begun!") + "\\par ");
    f.battle.State.Phase = 37;
    ClearLog(f.context);
    EXPECT_EQ(f.battle.State.LogText.Text(), test::LogBold("Log cleared on phase 37.") + "\\par ");
}

// Whoever keeps a copy of the log tells an appending command from a replacing one by the count.
TEST(Log, OnlyReplacingTheLogCountsAsAReplacement) {
    Fixture f;
    CombatLog& log = f.battle.State.LogText;
    EXPECT_EQ(log.Replacements(), 0u);
    AppendLog(f.context, "a");
    AppendLogDetail(f.context, "b");
    EXPECT_EQ(log.Replacements(), 0u);
    StartBattleLog(f.context);
    ClearLog(f.context);
    EXPECT_EQ(log.Replacements(), 2u);
    const std::size_t before = log.size();
    AppendLog(f.context, "c");
    EXPECT_EQ(log.Text().substr(before), test::LogEntry(-1, "c"));
    EXPECT_EQ(log.Replacements(), 2u);
}

// Names and typed texts are escaped wherever they stand in a line, bold pieces included; the
// line's own framing is not.
TEST(Log, EveryPlainPieceIsEscapedAndTheFramingIsNot) {
    Fixture f;
    f.battle.State.Phase = 3;
    const std::string name = "Orc {\\b big}";
    const std::string typed = "opened\\par the door";
    AppendLog(f.context, name + " " + typed + ", " + LogLine::Bold("out!") + ".");
    EXPECT_EQ(f.battle.State.LogText.Text(), test::LogEntryStart(3) +
                                                 "Orc \\{\\\\b big\\} opened\\\\par the door, " +
                                                 test::LogBold("out!") + ".\\par ");
    EXPECT_EQ(LogLine::Bold("a}b").Rtf(), test::LogBold("a\\}b"));
    EXPECT_EQ(JoinPhrases(LogLine(), "2 Hp").Rtf(), "2 Hp");
    EXPECT_EQ(JoinPhrases("2 Hp", "{x}").Rtf(), "2 Hp, \\{x\\}");
}

TEST(Log, EscapingKeepsPlainTextAndGuardsTheDocument) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"Orc 3 (big)", "Orc 3 (big)"}, {"a\\b{c}", "a\\\\b\\{c\\}"},
                 {"Jos\xC3\xA9", "Jos\\u233?"},  {"\xE2\x82\xAC", "\\u8364?"},
                 {"\xEF\xBF\xBD", "\\u-3?"},     {"\xF0\x9F\x98\x80", "\\u-10179?\\u-8704?"},
                 {"bad\xFF", "bad\\u255?"}};
    for (const auto& c : cases) EXPECT_EQ(EscapeLogText(c.in), c.out) << c.in;
}

// Escaping looks at eight bytes at a time; a byte to escape at any place of such a word, and texts
// of any length around it, come out as escaping them one by one does.
TEST(Log, EscapingWordsAtATimeMissesNoByteAtAnyPlace) {
    const auto oneByOne = [](const std::string& text) {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '\\' || c == '{' || c == '}')
                out += std::string("\\") + c;
            else if (static_cast<unsigned char>(c) < 0x80)
                out += c;
            else
                out += EscapeLogText(text.substr(i, 2));  // the cases below put a two-byte letter here
            if (static_cast<unsigned char>(c) >= 0x80) ++i;
        }
        return out;
    };
    for (const std::string special : {"\\", "{", "}", "\xC3\xA9"}) {
        for (std::size_t length = 0; length <= 20; ++length) {
            for (std::size_t at = 0; at <= length; ++at) {
                std::string text(length, 'x');
                text.insert(at, special);
                EXPECT_EQ(EscapeLogText(text), oneByOne(text)) << special << " at " << at << " of " << length;
            }
        }
    }
    LogLine line;
    EXPECT_EQ(line.Assign("Grûk").Append(LogWords(" bled ")).Append(-12).Append(" {x}").Rtf(),
              "Gr\\u251?k bled -12 \\{x\\}");
}

}  // namespace
}  // namespace vesk
