#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vesk {

class InterruptForm;

// frmInterrupt: which combatant with a saved action interrupts, and on which phase.
class InterruptDialog : public QDialog {
    Q_OBJECT
public:
    explicit InterruptDialog(QWidget* parent = nullptr);

    // True for "Interrupt" (with an acceptable phase), false for "Cancel".
    bool Show(InterruptForm& form);

    QListWidget* lisCombatants = nullptr;
    QLabel* lblName = nullptr;
    QLabel* lblSaves = nullptr;
    QLabel* lblNextAction = nullptr;
    QLineEdit* txtWhen = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void ShowSelected();

    InterruptForm* form_ = nullptr;
    bool mirroring_ = false;
};

}  // namespace vesk
