#pragma once

#include "ui/Mirror.h"

#include <QDialog>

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

    // Shows the dialog modally on the form, until Close.
    void Run(EventsForm& form);

private:
    // Brings every control in line with the form; the handlers stay quiet meanwhile.
    void Mirror();
    void UpdateEventControls();

    EventsForm* form_ = nullptr;
    MirrorGuard mirroring_;
    QListWidget* lisEvents_ = nullptr;
    QLineEdit* txtPhase_ = nullptr;
    QLineEdit* txtDescription_ = nullptr;
    QPushButton* cmdNew_ = nullptr;
    QPushButton* cmdDelete_ = nullptr;
};

}  // namespace vesk
