#pragma once

#include "ui/Mirror.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;

namespace vesk {

class InterruptForm;

// frmInterrupt: which combatant with a saved action interrupts, and on which phase.
class InterruptDialog : public QDialog {
    Q_OBJECT
public:
    explicit InterruptDialog(QWidget* parent = nullptr);

    // Shows the dialog modally on the form; true for "Interrupt" (with an acceptable phase),
    // false for "Cancel".
    bool Run(InterruptForm& form);

private:
    void ShowSelected();

    InterruptForm* form_ = nullptr;
    MirrorGuard mirroring_;
    QListWidget* lisCombatants_ = nullptr;
    QLabel* lblName_ = nullptr;
    QLabel* lblSaves_ = nullptr;
    QLabel* lblNextAction_ = nullptr;
    QLineEdit* txtWhen_ = nullptr;
};

}  // namespace vesk
