/*
 * Shows the log or the damage report as an RTF document in the same viewer, or a notice when the
 * text is empty. Only the log can be changed from here, by clearing it.
 */
#include "actions/Viewer.h"

#include "actions/Command.h"
#include "actions/Dialogs.h"
#include "engine/Battle.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "reports/DamageReport.h"
#include "reports/RtfDocument.h"

namespace vesk {

void ShowLog(CommandContext& context) {
    const CommandStep step(context, "Clear Log");
    const std::string& log = context.battle.State.LogText.Text();
    if (log.empty()) {
        context.screen.Notice("There is nothing in the log.", kTitle);
        return;
    }
    // The viewer shows a copy; edits made in it never reach the log.
    const bool clearPressed = context.dialogs.ShowReportViewer("Combat Log", RtfDocument(log), true);
    // Clearing waits until the viewer has returned its answer, and log, a reference to the stored
    // text, is not used afterwards.
    if (clearPressed) ClearLog(context);
}

void ShowDamageReport(CommandContext& context) {
    const CommandStep step(context);
    const std::string report = DamageReport(context.battle);
    if (report.empty()) {
        context.screen.Notice("No one is damaged.", kTitle);
        return;
    }
    context.dialogs.ShowReportViewer("Damage Report", RtfDocument(report), false);
}

}  // namespace vesk
