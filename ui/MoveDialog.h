#pragma once

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace vesk {

class MoveForm;

// frmMove: the mover's movement rate and maneuver modifier, the pace and the distance.
class MoveDialog : public QDialog {
    Q_OBJECT
public:
    explicit MoveDialog(QWidget* parent = nullptr);

    // True for "Move" (with boxes the move can be resolved with), false for "Cancel".
    bool Show(MoveForm& form);

    QGroupBox* fraCombatant = nullptr;
    QLineEdit* txtMV = nullptr;
    QLineEdit* txtMN = nullptr;
    QPushButton* cmdSaveChanges = nullptr;
    QGroupBox* fraMovement = nullptr;
    QComboBox* cmbPace = nullptr;
    QLineEdit* txtDistance = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MoveForm* form_ = nullptr;
};

}  // namespace vesk
