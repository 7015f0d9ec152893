// Showing a long combat log: RtfDocument of 20,000 entries put into the viewer's rich-text view
// (our RTF reader, then the Qt document and its layout), against Qt's own setHtml of the same
// content in the same kind of view. Compare the medians of one run.
#include "reports/RtfDocument.h"
#include "ui/RichTextView.h"
#include "LongLog.h"

#include <benchmark/benchmark.h>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextDocument>

#include <string>

namespace {

using vesk::bench::kLongLogEntries;
using vesk::bench::LongLog;
using vesk::bench::LongLogBody;

QString HtmlOf(int entries) {
    QString html = "<html><body style=\"font-size:8.5pt\">";
    for (int k = 0; k < entries; ++k)
        html += "<p><b>" + QString::number(k / 4) + "</b>: " + QString::fromStdString(LongLogBody(k)) + "</p>";
    return html + "</body></html>";
}

QApplication& Application() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "LogViewBench";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
    return application;
}

void LayOut(QTextEdit& view) {
    benchmark::DoNotOptimize(view.document()->documentLayout()->documentSize());
}

void BM_ViewLogAsRtf(benchmark::State& state) {
    Application();
    const std::string log = LongLog();
    vesk::RichTextView view;
    view.resize(660, 420);
    for (auto _ : state) {
        view.SetRtf(vesk::RtfDocument(log));
        LayOut(view);
    }
}
BENCHMARK(BM_ViewLogAsRtf)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ViewSameContentWithSetHtml(benchmark::State& state) {
    Application();
    const QString html = HtmlOf(kLongLogEntries);
    QTextEdit view;
    view.setReadOnly(true);
    view.resize(660, 420);
    for (auto _ : state) {
        view.setHtml(html);
        LayOut(view);
    }
}
BENCHMARK(BM_ViewSameContentWithSetHtml)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
