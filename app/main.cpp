#include "ui/MainWindow.h"
#include "ui/QtSettingsStore.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("VESK");
    vesk::QtSettingsStore settings;
    vesk::MainWindow window;
    window.UseSettings(settings);
    // The window's place and the last battle file come from the settings and go back at the end.
    vesk::RestoreWindowSettings(window, window.battle().State, settings);
    QObject::connect(&window, &vesk::MainWindow::shuttingDown,
                     [&]() { vesk::StoreWindowSettings(window, window.battle().State, settings); });
    window.show();
    vesk::WarnOfSettingsProblem(window, settings);
    return QApplication::exec();
}
