#pragma once

#include <QMainWindow>

namespace vesk {

// The battle tracker's main window.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
};

}  // namespace vesk
