#include "reports/RtfDocument.h"
#include "reports/RtfReader.h"
#include "support/LogRtf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace vesk {
namespace {

// Paragraph texts, one per element.
std::vector<std::string> Texts(const std::vector<RtfParagraph>& paragraphs) {
    std::vector<std::string> texts;
    for (const RtfParagraph& p : paragraphs) texts.push_back(p.Text());
    return texts;
}

RtfRun MakeRun(std::string text, bool bold = false, int halfPoints = 24) {
    RtfRun run;
    run.text = std::move(text);
    run.bold = bold;
    run.halfPoints = halfPoints;
    return run;
}

TEST(RtfReader, ReadsTheLogDocumentWithBoldPhasesAtEightAndAHalfPoints) {
    const std::string log = test::LogEntry(12, "Fred saved an action.") + "  Orc bled 6 Hp.\\par " +
                            test::LogBold("Log cleared on phase 37.") + "\\par ";
    const std::vector<RtfParagraph> paragraphs = ReadRtf(RtfDocument(log));
    ASSERT_EQ(paragraphs.size(), 4u);  // the document's own closing \par ends an empty one
    // \b does not reset the size: the phase is bold at the \fs17 of the document's start.
    EXPECT_EQ(paragraphs[0].runs,
              (std::vector<RtfRun>{MakeRun("12", true, 17), MakeRun(": Fred saved an action.", false, 17)}));
    EXPECT_EQ(paragraphs[1].runs, (std::vector<RtfRun>{MakeRun("  Orc bled 6 Hp.", false, 17)}));
    EXPECT_EQ(paragraphs[2].runs, (std::vector<RtfRun>{MakeRun("Log cleared on phase 37.", true, 17)}));
    EXPECT_TRUE(paragraphs[3].runs.empty());
}

TEST(RtfReader, CharacterAndParagraphControlWords) {
    // \plain goes back to 12 points and no style; \b0, \i0, \ul0 and \ulnone switch one off.
    const std::vector<RtfParagraph> p = ReadRtf(
        "{\\rtf1 a\\b b\\b0 c\\i d\\i0\\ul e\\ulnone f\\ul1 g\\ul0 h\\fs40 i\\plain j\\b1\\i\\ul\\fs30 k"
        "\\par}");
    ASSERT_EQ(p.size(), 1u);
    ASSERT_EQ(p[0].Text(), "abcdefghijk");
    struct Expected {
        std::string text;
        bool bold, italic, underline;
        int halfPoints;
    };
    const Expected expected[] = {
        {"a", false, false, false, 24}, {"b", true, false, false, 24},  {"c", false, false, false, 24},
        {"d", false, true, false, 24},  {"e", false, false, true, 24},  {"f", false, false, false, 24},
        {"g", false, false, true, 24},  {"h", false, false, false, 24}, {"i", false, false, false, 40},
        {"j", false, false, false, 24}, {"k", true, true, true, 30}};
    ASSERT_EQ(p[0].runs.size(), std::size(expected));
    for (std::size_t k = 0; k < std::size(expected); ++k) {
        SCOPED_TRACE(expected[k].text);
        EXPECT_EQ(p[0].runs[k].text, expected[k].text);
        EXPECT_EQ(p[0].runs[k].bold, expected[k].bold);
        EXPECT_EQ(p[0].runs[k].italic, expected[k].italic);
        EXPECT_EQ(p[0].runs[k].underline, expected[k].underline);
        EXPECT_EQ(p[0].runs[k].halfPoints, expected[k].halfPoints);
    }
}

TEST(RtfReader, IndentTabAndParagraphReset) {
    const std::vector<RtfParagraph> p =
        ReadRtf("{\\rtf1\\li720 one\\tab two\\par three\\par\\pard four\\par\\li-5\\li360 five}");
    ASSERT_EQ(Texts(p), (std::vector<std::string>{"one\ttwo", "three", "four", "five"}));
    EXPECT_EQ(p[0].leftIndentTwips, 720);
    EXPECT_EQ(p[1].leftIndentTwips, 720);  // paragraph properties carry on until \pard
    EXPECT_EQ(p[2].leftIndentTwips, 0);
    EXPECT_EQ(p[3].leftIndentTwips, 360);
}

TEST(RtfReader, GroupsRestoreTheStyleAroundThem) {
    const std::vector<RtfParagraph> p = ReadRtf("{\\rtf1\\fs20 a{\\b\\fs30 b}c\\par}");
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].runs, (std::vector<RtfRun>{MakeRun("a", false, 20), MakeRun("b", true, 30),
                                              MakeRun("c", false, 20)}));
}

TEST(RtfReader, EscapesAndSpecialCharacters) {
    const struct {
        const char* rtf;
        const char* text;
    } cases[] = {
        {"caf\\'e9", "caf\xC3\xA9"},                                      // Windows-1252 Latin-1 half
        {"\\'80 \\'93q\\'94", "\xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D"},  // 1252's own 0x80..0x9F
        {"\\'E9\\'4", "\xC3\xA9\x04"},  // upper-case hex; one digit at the end
        {"Jos\\u233?", "Jos\xC3\xA9"},  // \uN and its one fallback character
        {"\\u8364?5",
         "\xE2\x82\xAC"
         "5"},
        {"\\u-3913?", "\xEF\x82\xB7"},            // negative N is N + 65536
        {"\\uc2\\u233\\'65\\'65x", "\xC3\xA9x"},  // \ucN: N fallback characters skipped
        {"\\uc0\\u233 x", "\xC3\xA9x"},
        {"{\\uc2\\u233 ab}\\u233 cd",
         "\xC3\xA9\xC3\xA9"
         "d"},                                       // \uc is undone with its group
        {"\\u55357?\\u56832?", "\xF0\x9F\x98\x80"},  // a surrogate pair is one character
        {"\\u55357?x", "\xEF\xBF\xBDx"},             // a lone high surrogate
        {"\\\\ \\{ \\}", "\\ { }"},
        {"a\\~b\\_c\\-d",
         "a\xC2\xA0"
         "b-cd"},
        {"\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote",
         "\xE2\x80\x94\xE2\x80\x93\xE2\x80\xA2\xE2\x80\x98\xE2\x80\x99\xE2\x80\x9C\xE2\x80\x9D"},
        {"a\\line b", "a\nb"},
        {"raw \xE9", "raw \xC3\xA9"},  // unescaped high bytes read as 1252
        {"a\r\nb", "ab"},              // line ends in the source show nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rtf);
        const std::vector<RtfParagraph> p = ReadRtf(std::string("{\\rtf1 ") + c.rtf + "}");
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(p[0].Text(), c.text);
    }
}

TEST(RtfReader, SkipsTablesDestinationsAndUnknownWords) {
    const std::string rtf =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}}{\\colortbl;\\red255\\green0\\blue0;}"
        "{\\stylesheet{\\s1 Heading;}}{\\info{\\title Secret}{\\author Me}}"
        "{\\*\\generator Writer 9;}{\\*\\unknowndestination with {nested} text}"
        "{\\pict\\pngblip 89504e47}{\\*\\shppict{\\pict 00}}"
        "\\frobnicate42 \\zzz Visible{\\header head}\\expndtw-10  text{\\*\\bkmkstart b}.\\par"
        "{\\pict\\bin4 {{}}}after\\par}";
    EXPECT_EQ(Texts(ReadRtf(rtf)), (std::vector<std::string>{"Visible text.", "after"}));
}

TEST(RtfReader, BrokenDocumentsGiveWhatWasRead) {
    const struct {
        const char* rtf;
        std::vector<std::string> texts;
    } cases[] = {
        {"{\\rtf1 one\\par two", {"one", "two"}},                // never closed
        {"{\\rtf1 {\\b one\\par}}}}two\\par}", {"one", "two"}},  // too many closing braces
        {"}}}{\\rtf1 x}", {"x"}},
        {"{\\rtf1 cut\\", {"cut"}},
        {"{\\rtf1 cut\\'", {"cut"}},
        {"{\\rtf1 cut\\u", {"cut"}},
        {"{\\rtf1 cut\\fs", {"cut"}},
        {"{\\rtf1 cut\\u233", {"cut\xC3\xA9"}},
        {"{\\rtf1 {\\fonttbl cut", {}},
        {"{\\rtf1 x\\bin999999 lost", {"x"}},
        {"plain text only", {"plain text only"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rtf);
        EXPECT_EQ(Texts(ReadRtf(c.rtf)), c.texts);
    }
    // Nesting far deeper than any document still reads and balances.
    const std::string deep =
        "{\\rtf1 " + std::string(5000, '{') + "\\b deep" + std::string(5000, '}') + " flat\\par}";
    const std::vector<RtfParagraph> p = ReadRtf(deep);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].runs, (std::vector<RtfRun>{MakeRun("deep", true), MakeRun(" flat")}));
}

TEST(RtfReader, ReplaceFontSizeChangesOnlyThatControlWord) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"\\plain\\f2\\fs17 : x\\fs17\\par", "\\plain\\f2\\fs24 : x\\fs24\\par"},
        {"\\fs170 big \\fs1 \\fs17", "\\fs170 big \\fs1 \\fs24"},
        {"name \\\\fs17 typed", "name \\\\fs17 typed"},  // an escaped backslash is text
        {"\\\\\\fs17", "\\\\\\fs24"},
        {"\\fs17", "\\fs24"},
        {"\\bin5 \\fs17\\fs17", "\\bin5 \\fs17\\fs24"},  // binary data stays as it is
        {"no size", "no size"},
    };
    for (const auto& c : cases) EXPECT_EQ(ReplaceFontSize(c.in, 17, 24), c.out) << c.in;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Lines without trailing blanks, blank lines dropped: how the two tools lay out empty
// paragraphs differs, the text does not.
std::vector<std::string> NonEmptyLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\t'))
            line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

TEST(RtfReader, ADocumentFromAnotherWordProcessorShowsItsText) {
    const std::string rtf = ReadFile(VESK_TEST_DATA "/wordprocessor.rtf");
    const std::string exported = ReadFile(VESK_TEST_DATA "/wordprocessor.txt");
    ASSERT_FALSE(rtf.empty());
    ASSERT_FALSE(exported.empty());
    std::string shown;
    const std::vector<RtfParagraph> paragraphs = ReadRtf(rtf);
    for (const RtfParagraph& p : paragraphs) shown += p.Text() + "\n";
    EXPECT_EQ(NonEmptyLines(shown), NonEmptyLines(exported));

    // Its bold survives: the document has a bold "Bold" word.
    bool boldFound = false;
    for (const RtfParagraph& p : paragraphs)
        for (const RtfRun& run : p.runs)
            if (run.bold && run.text.find("Bold") != std::string::npos) boldFound = true;
    EXPECT_TRUE(boldFound);

    // And its indent: one paragraph stands an inch (1440 twips) in.
    bool indentFound = false;
    for (const RtfParagraph& p : paragraphs)
        if (p.leftIndentTwips == 1440 && p.Text().rfind("Indented line", 0) == 0) indentFound = true;
    EXPECT_TRUE(indentFound);
}

// A long reading tells how far it has got, and stops at once when told to.
TEST(RtfReader, ALongReadingTellsHowFarItHasGotAndCanBeStopped) {
    std::string log;
    for (int k = 0; k < 20000; ++k) log += test::LogEntry(k, "Fred waits.");
    const std::string document = RtfDocument(log);

    std::vector<std::size_t> told;
    const auto whole = ReadRtf(document, [&](std::size_t read, std::size_t total) {
        EXPECT_EQ(total, document.size());
        told.push_back(read);
        return true;
    });
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(*whole, ReadRtf(document));
    // About every 64 KiB, always further on and never at the end, which needs no telling.
    EXPECT_GE(told.size(), document.size() / (64 * 1024) - 1);
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_LT(told.back(), document.size());

    int calls = 0;
    EXPECT_FALSE(ReadRtf(document, [&](std::size_t, std::size_t) { return ++calls < 2; }).has_value());
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace vesk
