/*
 * Drives ShowLog and ShowDamageReport on a fixture whose fake screen records its calls and hands
 * back prepared viewer answers: true presses Clear Log, false just closes. The tests then compare
 * the recorded calls, the last RTF shown and the log text. The log is held without the RTF
 * document wrapper, so expected reports go through RtfDocument first.
 */
#include "actions/CommandStates.h"
#include "actions/Viewer.h"
#include "engine/Log.h"
#include "reports/RtfDocument.h"
#include "support/Fixture.h"
#include "support/LogRtf.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

using test::Fixture;

TEST(Viewer, EmptyLogIsANoticeAndNoViewer) {
    Fixture f;
    ShowLog(f.context);
    EXPECT_EQ(f.screen.calls,
              (std::vector<std::string>{"Notice: There is nothing in the log. [VESK]", "Refresh"}));
    EXPECT_EQ(f.battle.State.LogText.Text(), "");
}

TEST(Viewer, ShowsTheLogDocumentAndKeepsItOnClose) {
    Fixture f;
    f.battle.State.Phase = 12;
    AppendLog(f.context, "Fred saved an action.");
    // Copied before the viewer opens, so the last check compares the log with its earlier text.
    const std::string log = f.battle.State.LogText.Text();
    f.screen.reportViewerAnswers = {false};
    ShowLog(f.context);
    EXPECT_EQ(f.screen.CallsOf("ShowReportViewer"),
              (std::vector<std::string>{"ShowReportViewer: Combat Log [Clear Log]"}));
    EXPECT_EQ(f.screen.lastReportRtf, RtfDocument(log));
    EXPECT_EQ(f.battle.State.LogText.Text(), log);
}

TEST(Viewer, ClearLogLeavesTheOneClearedLine) {
    const struct {
        int phase;
        std::string log;
    } cases[] = {
        {37, test::LogBold("Log cleared on phase 37.") + "\\par "},
        {-1, test::LogBold("Log cleared on phase -1.") + "\\par "},  // after the battle has ended
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phase);
        Fixture f;
        // The entry is logged on phase 5, which neither case uses, so the number in the cleared
        // line can only come from the phase at the moment of clearing.
        f.battle.State.Phase = 5;
        AppendLog(f.context, "Fred saved an action.");
        f.battle.State.Phase = c.phase;
        // The first ShowLog takes true and clears; the second takes false and closes, leaving the
        // cleared line for the last check.
        f.screen.reportViewerAnswers = {true, false};
        ShowLog(f.context);
        EXPECT_EQ(f.battle.State.LogText.Text(), c.log);
        EXPECT_TRUE(ComputeBattleCommandStates(f.battle).log);
        // Showing it again shows that line, with "Clear Log" offered again.
        ShowLog(f.context);
        EXPECT_EQ(f.screen.CallsOf("ShowReportViewer"),
                  (std::vector<std::string>(2, "ShowReportViewer: Combat Log [Clear Log]")));
        EXPECT_EQ(f.screen.lastReportRtf, RtfDocument(c.log));
    }
}

TEST(Viewer, DamageReportInTheViewerWithoutClearLog) {
    Fixture f;
    f.AddCombatant("Fred", 12, 30);
    f.battle.State.LogText.Replace(test::LogEntry(3, "x"));
    // Even a "Clear Log" answer cannot clear the log from the damage report.
    f.screen.reportViewerAnswers = {true};
    ShowDamageReport(f.context);
    EXPECT_EQ(f.screen.CallsOf("ShowReportViewer"),
              (std::vector<std::string>{"ShowReportViewer: Damage Report"}));
    // 12 / 30 = 0.4, shown as 40%.
    EXPECT_EQ(f.screen.lastReportRtf, RtfDocument(test::LogBold("Fred") + " : Hp 12 out of 30 [40%]\\par "));
    EXPECT_EQ(f.battle.State.LogText.Text(), test::LogEntry(3, "x"));
}

TEST(Viewer, NoOneDamagedIsANotice) {
    Fixture f;
    // Current and full hit points are equal, the boundary at which a combatant drops out of the
    // report.
    f.AddCombatant("Fred", 30, 30);
    ShowDamageReport(f.context);
    EXPECT_EQ(f.screen.calls, (std::vector<std::string>{"Notice: No one is damaged. [VESK]", "Refresh"}));
}

}  // namespace
}  // namespace vesk
