// Printing the long combat log to a PDF file through the same code as the viewer's Print button
// after its dialog: the log is shown in the viewer's rich-text view, then printed from there.
//
// `PrintBench --once FILE.pdf` prints once and exits, for timing the whole process against a
// word processor converting the same RTF (`PrintBench --rtf FILE.rtf` writes that RTF).
#include "reports/RtfDocument.h"
#include "ui/Printing.h"
#include "ui/RichTextView.h"
#include "LongLog.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

#include <cstring>
#include <string>

namespace {

void PrintToPdf(vesk::RichTextView& view, const QString& path) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setOutputFileName(path);
    vesk::PrintOnPrinter(view, printer, nullptr);
}

void BM_PrintLongLogToPdf(benchmark::State& state) {
    vesk::RichTextView view;
    view.resize(660, 420);
    view.SetRtf(vesk::RtfDocument(vesk::bench::LongLog()));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.pdf"));
    for (auto _ : state) PrintToPdf(view, path);
}
BENCHMARK(BM_PrintLongLogToPdf)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--rtf") == 0) {
        QFile file(QString::fromLocal8Bit(argv[2]));
        if (!file.open(QIODevice::WriteOnly)) return 1;
        const std::string rtf = vesk::RtfDocument(vesk::bench::LongLog());
        return file.write(rtf.data(), static_cast<qint64>(rtf.size())) == static_cast<qint64>(rtf.size()) ? 0 : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "--once") == 0) {
        vesk::RichTextView view;
        view.resize(660, 420);
        view.SetRtf(vesk::RtfDocument(vesk::bench::LongLog()));
        PrintToPdf(view, QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
