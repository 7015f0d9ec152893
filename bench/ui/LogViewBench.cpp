// Showing a long combat log in the real viewer: RtfDocument of the log put into the dialog, shown
// modally and painted once, then closed, at 5,000, 20,000 and 100,000 entries; the median should
// grow with the entries, not faster. Then the memory the program holds before, while and after
// the viewer shows 100,000 entries: closing it should give back what showing took.
#include "LongLog.h"
#include "reports/RtfDocument.h"
#include "ui/ReportViewer.h"
#include "ui/RichTextView.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QEvent>
#include <QMetaObject>

#include <malloc.h>

#include <functional>
#include <string>
#include <utility>

namespace {

// The memory the program holds, after the allocator has given back what it can.
double MegabytesInUse() {
    malloc_trim(0);
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// Closes the viewer once its text has been painted, as a person would after a glance; calls
// `painted` while the document is on the screen.
class CloseWhenPainted : public QObject {
public:
    CloseWhenPainted(vesk::ReportViewer& viewer, std::function<void()> painted)
        : viewer_(viewer), painted_(std::move(painted)) {
        viewer_.findChild<vesk::RichTextView*>()->viewport()->installEventFilter(this);
    }
    ~CloseWhenPainted() override {
        viewer_.findChild<vesk::RichTextView*>()->viewport()->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !closing_) {
            closing_ = true;
            // After this paint has been drawn, not in the middle of it.
            QMetaObject::invokeMethod(
                &viewer_,
                [this] {
                    if (painted_) painted_();
                    viewer_.reject();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    vesk::ReportViewer& viewer_;
    std::function<void()> painted_;
    bool closing_ = false;
};

void ShowOnce(vesk::ReportViewer& viewer, const std::string& log, std::function<void()> painted = {}) {
    CloseWhenPainted closer(viewer, std::move(painted));
    benchmark::DoNotOptimize(viewer.Run(QStringLiteral("Combat Log"), vesk::RtfDocument(log), true));
}

void BM_ShowLogInTheViewer(benchmark::State& state) {
    const std::string log = vesk::bench::LongLog(static_cast<int>(state.range(0)));
    vesk::ReportViewer viewer;
    ShowOnce(viewer, log);  // the dialog's first showing places it; measure the ones after
    for (auto _ : state) ShowOnce(viewer, log);
    state.counters["entries"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_ShowLogInTheViewer)
    ->ArgName("entries")
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_MemoryOfTheViewerAt100000Entries(benchmark::State& state) {
    for (auto _ : state) {
        const std::string log = vesk::bench::LongLog(100000);
        vesk::ReportViewer viewer;
        ShowOnce(viewer, "\\b 1\\plain\\f2\\fs17 : Fred took an action.\\par ");
        const double before = MegabytesInUse();
        double shown = 0;
        ShowOnce(viewer, log, [&shown] { shown = MegabytesInUse(); });
        QApplication::processEvents();
        const double after = MegabytesInUse();
        state.counters["log_MB"] = static_cast<double>(log.size()) / (1024.0 * 1024.0);
        state.counters["in_use_MB_before"] = before;
        state.counters["in_use_MB_shown"] = shown;
        state.counters["in_use_MB_after_close"] = after;
        state.counters["kept_after_close_MB"] = after - before;
    }
}
BENCHMARK(BM_MemoryOfTheViewerAt100000Entries)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
