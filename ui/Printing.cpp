#include "ui/Printing.h"

#include "engine/Screen.h"
#include "reports/RtfReader.h"
#include "ui/PagePrinter.h"
#include "ui/RichTextView.h"

#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>

namespace vesk {

namespace {
// Lines of a printed page: 8 1/3 inches at most, and never wider than the paper allows.
constexpr int kPrintLineTwips = 12000;
// A printer cannot print right up to the paper's edge; its own margins are often less than that.
constexpr double kLeastMarginMillimetres = 15.0;

enum PrintError { kPrinterNotValid = 1, kJobNotOpened = 2 };

void ShowPrintError(QWidget* parent, int number, const QString& description) {
    QMessageBox::warning(parent, QString::fromStdString(kTitle),
                         QStringLiteral("Print Error: %1; %2").arg(number).arg(description));
}

// The printer's margins, widened to the least margin where they are narrower.
void KeepOffTheEdges(QPrinter& printer) {
    const QMarginsF own = printer.pageLayout().margins(QPageLayout::Millimeter);
    const auto least = [](double margin) { return std::max(margin, kLeastMarginMillimetres); };
    printer.setPageMargins(
        QMarginsF(least(own.left()), least(own.top()), least(own.right()), least(own.bottom())),
        QPageLayout::Millimeter);
}
}  // namespace

void PrintView(RichTextView& view, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    const bool selection = view.textCursor().hasSelection();
    dialog.setOption(QAbstractPrintDialog::PrintSelection, selection);
    if (selection) printer.setPrintRange(QPrinter::Selection);
    if (dialog.exec() != QDialog::Accepted) return;
    if (!printer.isValid()) {
        ShowPrintError(parent, kPrinterNotValid, QStringLiteral("The chosen printer cannot be used."));
        return;
    }
    PrintOnPrinter(view, printer, parent);
}

void PrintOnPrinter(const RichTextView& view, QPrinter& printer, QWidget* parent) {
    KeepOffTheEdges(printer);
    QPainter painter;
    if (!painter.begin(&printer)) {
        ShowPrintError(parent, kJobNotOpened, QStringLiteral("The print job could not be started."));
        return;
    }
    // The whole document, whatever is selected, from a document of its own: the view is left
    // exactly as it is.
    PrintRtfPages(ReplaceFontSize(view.Rtf(), 17, 24), painter, printer, kPrintLineTwips);
    painter.end();
}

}  // namespace vesk
