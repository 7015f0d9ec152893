#pragma once

#include <QDialog>

class QComboBox;
class QGroupBox;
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

    // True for "Begin", false for "Cancel Begin".
    bool Show(SurpriseForm& form);

    QListWidget* lisCombatants = nullptr;
    QGroupBox* fraSurprise = nullptr;
    QLabel* lblName = nullptr;
    QLabel* lblSurprise = nullptr;
    QComboBox* cmbSurprise = nullptr;
    QLabel* lblSaves = nullptr;
    QComboBox* cmbSaves = nullptr;
    QPushButton* cmdClearAll = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void Mirror();

    SurpriseForm* form_ = nullptr;
    bool mirroring_ = false;
};

}  // namespace vesk
