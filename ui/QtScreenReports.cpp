#include "ui/QtScreen.h"

#include "ui/ReportViewer.h"

namespace vesk {

// -- log viewer and report --
bool QtScreen::ShowReportViewer(const std::string& caption, const std::string& rtf, bool offerClearLog) {
    return Dialog<ReportViewer>().Show(QString::fromStdString(caption), rtf, offerClearLog);
}

}  // namespace vesk
