/*
 * Checks the JSON written for the players' window, character by character, so the order of the
 * fields is fixed here too. JsonString quotes, escapes and shortens each text, and PlayerViewJson
 * and PlayerCardJson build whole objects. Whatever bytes a name contains, the output has to be
 * valid UTF-8.
 */
#include "reports/PlayersJson.h"

#include "engine/PlayerCard.h"
#include "engine/PlayerView.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

TEST(PlayersJson, TextsAreQuotedEscapedAndAlwaysUtf8) {
    struct Case {
        // A std::string and not a char pointer, because one case has a zero byte in the middle and
        // gives its length of 4 explicitly.
        std::string text;
        std::string want;
    };
    const Case cases[] = {
        {"Grûk", "\"Grûk\""},
        {"say \"hi\" \\o/", "\"say \\\"hi\\\" \\\\o/\""},
        {"Secret\nBoss\r\t", "\"Secret\\nBoss\\r\\t\""},
        {std::string("a\0b\x1f", 4), "\"a\\u0000b\\u001f\""},
        {"</script><b>", "\"</script><b>\""},
        // Bytes that are no UTF-8: a lone continuation, a cut sequence, an overlong form, a surrogate.
        {"\x80", "\"\uFFFD\""},
        {"ab\xC3", "\"ab\uFFFD\""},
        {"\xC0\xAF", "\"\uFFFD\uFFFD\""},
        {"\xED\xA0\x80", "\"\uFFFD\uFFFD\uFFFD\""},
        {"\xF4\x90\x80\x80", "\"\uFFFD\uFFFD\uFFFD\uFFFD\""},
        {"\xF0\x9F\x90\x89", "\"\xF0\x9F\x90\x89\""},
    };
    for (const Case& c : cases) EXPECT_EQ(JsonString(c.text), c.want) << c.text;
}

// The limit counts bytes of the text, without the quotes or the ellipsis. "abcé" has 5 bytes: at 4
// the cut would split the last character, so it moves back to 3, and at 5 the text fits and gets
// no ellipsis.
TEST(PlayersJson, ALongTextIsCutAtACharacter) {
    EXPECT_EQ(JsonString("abcdef", 4), "\"abcd\u2026\"");
    // "é" is two bytes: cutting inside it would leave half a character.
    EXPECT_EQ(JsonString("abcé", 4), "\"abc\u2026\"");
    EXPECT_EQ(JsonString("abcé", 5), "\"abcé\"");
    const std::string megabyte(1 << 20, 'x');
    // The 2 are the quotes and the 3 are the bytes of the ellipsis in UTF-8.
    EXPECT_EQ(JsonString(megabyte).size(), kJsonTextLimit + 2 + 3);
}

TEST(PlayersJson, TheViewCarriesEveryFieldTheWindowDraws) {
    PlayerView view;
    view.running = true;
    view.round = 5;
    view.heading = "Round 5 \u00B7 Phase 200";
    view.now = "Grûk";
    view.nowIsCombatant = true;
    PlayerLine orc{"Orc", "210", true, Condition::NearDeath, true, false};
    // The list takes a copy of orc, so clearing its phase afterwards affects only the entry in
    // combatants. The upkeep line is no combatant, and its condition, stunned and mustParry are
    // left out of the JSON.
    view.next = {orc, PlayerLine{"Upkeeps", "250\u2013300"}};
    orc.phase.clear();
    view.combatants = {orc, PlayerLine{"Tomas", "", true, Condition::Hurt, false, true}};
    EXPECT_EQ(
        PlayerViewJson(view),
        "{\"running\":true,\"round\":5,\"heading\":\"Round 5 \u00B7 Phase 200\",\"now\":\"Grûk\","
        "\"nowIsCombatant\":true,"
        "\"next\":[{\"text\":\"Orc\",\"phase\":\"210\",\"combatant\":true,\"condition\":\"Near death\","
        "\"stunned\":true,\"mustParry\":false},{\"text\":\"Upkeeps\",\"phase\":\"250\u2013300\","
        "\"combatant\":false}],"
        "\"combatants\":[{\"text\":\"Orc\",\"phase\":\"\",\"combatant\":true,\"condition\":\"Near death\","
        "\"stunned\":true,\"mustParry\":false},{\"text\":\"Tomas\",\"phase\":\"\",\"combatant\":true,"
        "\"condition\":\"Hurt\",\"stunned\":false,\"mustParry\":true}]}");
    // An empty view still writes its fields, with empty lists in place of missing ones.
    EXPECT_EQ(PlayerViewJson(PlayerView{}),
              "{\"running\":false,\"round\":0,\"heading\":\"\",\"now\":\"\",\"nowIsCombatant\":false,"
              "\"next\":[],\"combatants\":[]}");
}

// While shown is false only that flag is written, without name or lines.
TEST(PlayersJson, ACardIsItsLinesOrNothing) {
    PlayerCard card;
    EXPECT_EQ(PlayerCardJson(card), "{\"shown\":false}");
    card.shown = true;
    card.name = "To\"mas";
    card.lines = {{"Hits", "12 of 30"}, {"Next action", "phase 87"}};
    EXPECT_EQ(PlayerCardJson(card),
              "{\"shown\":true,\"name\":\"To\\\"mas\",\"lines\":[{\"label\":\"Hits\",\"value\":\"12 of 30\"},"
              "{\"label\":\"Next action\",\"value\":\"phase 87\"}]}");
}

}  // namespace
}  // namespace vesk
