// The players' page under load: Take clicked through the real main window at a full table of 100
// combatants (bench/ui/Window.h) while 50 pages follow the battle, as 50 phones on the network
// would (on a thread of their own, reading all they are sent). Measures one Take with sharing off,
// on with no page and on with 50 pages; how long after the click every page has the new state; and
// the memory in use over 10,000 Takes with and without the pages.
#include "Window.h"
#include "engine/Battle.h"
#include "share/NetworkAddress.h"
#include "share/Sharing.h"
#include "ui/MainMenus.h"
#include "ui/MainWindow.h"

#include <benchmark/benchmark.h>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QPushButton>
#include <QTcpSocket>
#include <QThread>

#include <malloc.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace {

using vesk::bench::FullTable;

double MegabytesInUse() {
    malloc_trim(0);
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// Pages that follow the battle from a thread of their own, each counting the states it got.
class Pages {
public:
    Pages(quint16 port, const std::string& token, int count) {
        anchor_ = new QObject;
        anchor_->moveToThread(&thread_);
        thread_.start();
        QMetaObject::invokeMethod(
            anchor_,
            [this, port, token, count] {
                for (int i = 0; i < count; ++i) {
                    auto* socket = new QTcpSocket(anchor_);
                    auto tail = std::make_shared<QByteArray>();
                    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, tail] {
                        // A state begins "data: {"; one may be cut between two reads.
                        const QByteArray bytes = *tail + socket->readAll();
                        states_ += static_cast<int>(bytes.count("data: {"));
                        *tail = bytes.right(6);
                    });
                    socket->connectToHost(QHostAddress::LocalHost, port);
                    socket->write("GET /" + QByteArray::fromStdString(token) +
                                  "/events HTTP/1.1\r\nHost: x\r\n\r\n");
                }
            },
            Qt::BlockingQueuedConnection);
    }
    ~Pages() {
        QMetaObject::invokeMethod(
            anchor_, [this] { delete anchor_; }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    int States() const { return states_; }

private:
    QThread thread_;
    QObject* anchor_ = nullptr;
    std::atomic<int> states_{0};
};

// The full table, sharing on when asked, the players' page listening on this machine.
struct Table : FullTable {
    QPushButton* take = window.findChild<QPushButton*>("cmdTake");

    explicit Table(bool sharing) {
        window.sharing().UseAddresses(
            [] {
                return std::vector<vesk::InterfaceAddress>{{"127.0.0.1", false, false, false, true}};
            },
            QHostAddress::LocalHost);
        if (sharing) window.sharing().TurnOn(0);
    }
    quint16 Port() { return static_cast<quint16>(window.sharing().Port()); }
    // Waits until the pages hold that many states between them.
    static void AwaitStates(const Pages& pages, int states) {
        QElapsedTimer timer;
        timer.start();
        while (pages.States() < states && timer.elapsed() < 10000) QThread::usleep(50);
    }
};

// One Take: sharing off (0), on with no page open (1), on with 50 pages following (2).
void BM_TakeWithPagesFollowing(benchmark::State& state) {
    Table table(state.range(0) != 0);
    std::unique_ptr<Pages> pages;
    if (state.range(0) == 2) {
        pages = std::make_unique<Pages>(table.Port(), table.window.sharing().CommonToken(), 50);
        Table::AwaitStates(*pages, 50);
    }
    for (auto _ : state) table.take->click();
    if (pages) state.counters["states_per_page"] = pages->States() / 50.0;
}
BENCHMARK(BM_TakeWithPagesFollowing)
    ->ArgName("sharing")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// From the click of Take until every one of 50 pages has the state it made.
void BM_PageLatency(benchmark::State& state) {
    Table table(true);
    Pages pages(table.Port(), table.window.sharing().CommonToken(), 50);
    Table::AwaitStates(pages, 50);
    for (auto _ : state) {
        const int before = pages.States();
        QElapsedTimer timer;
        timer.start();
        table.take->click();
        Table::AwaitStates(pages, before + 50);
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_PageLatency)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The memory in use after the 100th and the 10,000th Take, without pages and with 50; the
// difference between the two growths is what the pages cost.
void BM_MemoryOver10000Takes(benchmark::State& state) {
    for (auto _ : state) {
        for (const bool following : {false, true}) {
            Table table(true);
            std::unique_ptr<Pages> pages;
            if (following)
                pages = std::make_unique<Pages>(table.Port(), table.window.sharing().CommonToken(), 50);
            double after100 = 0;
            for (int take = 1; take <= 10000; ++take) {
                table.take->click();
                if (take % 50 == 0) QApplication::processEvents();
                if (take == 100) after100 = MegabytesInUse();
            }
            const std::string name = following ? "with_50_pages" : "without_pages";
            state.counters[name + "_after_100_MB"] = after100;
            state.counters[name + "_growth_MB"] = MegabytesInUse() - after100;
            if (pages) state.counters["states_per_page"] = pages->States() / 50.0;
        }
    }
}
BENCHMARK(BM_MemoryOver10000Takes)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    return vesk::bench::RunWithApplication(argc, argv);
}
