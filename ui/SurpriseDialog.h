#pragma once

#include "ui/Mirror.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace vesk {

class SurpriseForm;

// frmSurprise: a surprise and a number of saves per combatant before a battle begins. Every pick
// goes into the records at once through the form.
class SurpriseDialog : public QDialog {
    Q_OBJECT
public:
    explicit SurpriseDialog(QWidget* parent = nullptr);

    // Shows the dialog modally on the form; true for "Begin", false for "Cancel Begin".
    bool Run(SurpriseForm& form);

private:
    void Mirror();

    SurpriseForm* form_ = nullptr;
    MirrorGuard mirroring_;
    QListWidget* lisCombatants_ = nullptr;
    QLabel* lblName_ = nullptr;
    QComboBox* cmbSurprise_ = nullptr;
    QComboBox* cmbSaves_ = nullptr;
    QPushButton* cmdClearAll_ = nullptr;
};

}  // namespace vesk
