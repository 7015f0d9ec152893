#include "ui/Printing.h"

#include "engine/Screen.h"
#include "reports/RtfReader.h"
#include "ui/PagePrinter.h"
#include "ui/Progress.h"
#include "ui/RichTextView.h"

#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>

#include <algorithm>

namespace vesk {

namespace {
// Lines of a printed page: 8 1/3 inches at most, and never wider than the paper allows.
constexpr int kPrintLineTwips = 12000;
// A printer cannot print right up to the paper's edge; its own margins are often less than that.
constexpr double kLeastMarginMillimetres = 15.0;

enum PrintError { kPrinterNotValid = 1, kJobNotOpened = 2, kFileNotWritten = 3 };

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

// Tells the progress dialog how far printing has got; `pass` of `passes` when the pages are gone
// through more than once.
PageProgress Follow(Progress& progress, int pass = 0, int passes = 1) {
    return [&progress, pass, passes](int pages, int done, int count) {
        if (pass == 0) progress.SetLabel(QStringLiteral("Printing page %1...").arg(pages + 1));
        return progress.Reached(static_cast<long long>(pass) * count + done,
                                static_cast<long long>(passes) * count);
    };
}

// A file is written aside and put in place only when every page is in it, so that Cancel leaves
// the file that was there before, or none.
void PrintToFile(const std::string& text, QPrinter& printer, Progress& progress, QWidget* parent) {
    QSaveFile file(printer.outputFileName());
    if (!file.open(QIODevice::WriteOnly)) {
        ShowPrintError(parent, kJobNotOpened, QStringLiteral("The print job could not be started."));
        return;
    }
    QPdfWriter writer(&file);
    writer.setPdfVersion(printer.pdfVersion());
    writer.setResolution(printer.resolution());
    writer.setPageLayout(printer.pageLayout());
    writer.setTitle(printer.docName());
    writer.setCreator(printer.creator());
    QPainter painter;
    if (!painter.begin(&writer)) {
        ShowPrintError(parent, kJobNotOpened, QStringLiteral("The print job could not be started."));
        return;
    }
    const bool printed = PrintRtfPages(text, &painter, writer, kPrintLineTwips, Follow(progress));
    painter.end();
    if (printed && !file.commit())
        ShowPrintError(parent, kFileNotWritten, QStringLiteral("The printed file could not be written."));
}

// A printer's job cannot be taken back once it is begun: the pages are laid out first, while
// Cancel can still stop everything, and then drawn with no Cancel.
void PrintToPrinter(const std::string& text, QPrinter& printer, Progress& progress, QWidget* parent) {
    if (!PrintRtfPages(text, nullptr, printer, kPrintLineTwips, Follow(progress, 0, 2))) return;
    progress.SetLabel(QStringLiteral("Sending the pages to the printer..."), false);
    QPainter painter;
    if (!painter.begin(&printer)) {
        ShowPrintError(parent, kJobNotOpened, QStringLiteral("The print job could not be started."));
        return;
    }
    PrintRtfPages(text, &painter, printer, kPrintLineTwips, Follow(progress, 1, 2));
    painter.end();
}
}  // namespace

void PrintView(RichTextView& view, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    const bool selection = view.HasSelection();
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
    // The whole document, whatever is selected, from paragraphs of its own: the view is left
    // exactly as it is.
    const std::string text = ReplaceFontSize(view.Rtf(), 17, 24);
    Progress progress(parent, QStringLiteral("Printing..."));
    if (printer.outputFormat() == QPrinter::PdfFormat || !printer.outputFileName().isEmpty())
        PrintToFile(text, printer, progress, parent);
    else
        PrintToPrinter(text, printer, progress, parent);
}

}  // namespace vesk
