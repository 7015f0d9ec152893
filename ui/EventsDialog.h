#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vesk {

class EventsForm;

// frmEvents: the scheduled events, edited in place. There is no Cancel: Close keeps every change.
class EventsDialog : public QDialog {
    Q_OBJECT
public:
    explicit EventsDialog(QWidget* parent = nullptr);

    void Show(EventsForm& form);

    QListWidget* lisEvents = nullptr;
    QLabel* lblPhase = nullptr;
    QLineEdit* txtPhase = nullptr;
    QLabel* lblDescription = nullptr;
    QLineEdit* txtDescription = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    // Brings every control in line with the form; the handlers stay quiet meanwhile.
    void Mirror();
    void UpdateEventControls();

    EventsForm* form_ = nullptr;
    bool mirroring_ = false;
};

}  // namespace vesk
