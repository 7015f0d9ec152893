#include "ui/MainWindow.h"

#include <QMenuBar>

namespace vesk {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName("frmVESK");
    setWindowTitle("VESK");
    for (const char* caption : {"&Battle", "&View", "&Combatant", "&Actions", "&Preferences"})
        menuBar()->addMenu(tr(caption));
}

}  // namespace vesk
