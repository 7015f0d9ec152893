#include "ui/MainWindow.h"
#include "ui/QtSettingsStore.h"
#include "ui/Recovery.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("VESK");
    // A battle a crash left behind is offered first, before any other question or window.
    const std::string journals = vesk::JournalFolder();
    vesk::LeftBattle left = vesk::OfferLeftJournal(journals);
    vesk::QtSettingsStore settings;
    vesk::MainWindow window;
    window.UseSettings(settings);
    // The window's place and the last battle file come from the settings and go back at the end.
    vesk::RestoreWindowSettings(window, window.battle().State, settings);
    vesk::KeepJournal(window, journals, std::move(left));
    QObject::connect(&window, &vesk::MainWindow::shuttingDown,
                     [&]() { vesk::StoreWindowSettings(window, window.battle().State, settings); });
    window.show();
    vesk::WarnOfSettingsProblem(window, settings);
    return QApplication::exec();
}
