/*
 * Checks how the battle log is built up as RTF fragments, how plain text is made fit for them, and
 * how the whole becomes a document.
 */
#include "reports/Log.h"
#include "support/Fixture.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

using test::Fixture;

TEST(Log, EntriesAreFramedWithTheirPhase) {
    Fixture f;
    f.battle.State.Phase = 12;
    AppendLog(f.context, "Fred saved an action.\\par ");
    // A detail line gets two spaces of indent and no phase, since it belongs to the entry above
    // it.
    AppendLogDetail(f.context, "Orc bled 6 Hp.\\par ");
    EXPECT_EQ(f.battle.State.LogText,
              "\\b 12\\plain\\f2\\fs17 : Fred saved an action.\\par   Orc bled 6 Hp.\\par ");
    EXPECT_TRUE(f.screen.logMenuEnabled);

    f.battle.State.Phase = -1;
    AppendLog(f.context, "x\\par ");
    EXPECT_NE(f.battle.State.LogText.find("\\b -1\\plain"), std::string::npos);
}

// Both calls throw away what was there, so "old" and the first heading must be gone.
TEST(Log, BeginAndClearReplaceTheWholeLog) {
    Fixture f;
    f.battle.State.LogText = "old";
    StartBattleLog(f.context);
    EXPECT_EQ(f.battle.State.LogText, "\\b Battle begun!\\plain\\f2\\fs17\\par ");
    f.battle.State.Phase = 37;
    ClearLog(f.context);
    EXPECT_EQ(f.battle.State.LogText, "\\b Log cleared on phase 37.\\plain\\f2\\fs17\\par ");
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

TEST(Log, DocumentWrapsTheFragments) {
    EXPECT_EQ(
        RtfDocument("\\b 1\\plain\\f2\\fs17 : x\\par "),
        "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}{\\f1\\froman\\fcharset2 "
        "Symbol;}{\\f2\\fswiss MS Sans Serif;}}\r\n{\\colortbl\\red0\\green0\\blue0;}\r\n"
        "\\deflang1033\\pard\\plain\\f2\\fs17\\b 1\\plain\\f2\\fs17 : x\\par \r\n\\par }");
}

}  // namespace
}  // namespace vesk
