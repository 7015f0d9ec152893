#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace vesk {

class MoveForm;

// frmMove: the mover's movement rate and maneuver modifier, the pace and the distance.
class MoveDialog : public QDialog {
    Q_OBJECT
public:
    explicit MoveDialog(QWidget* parent = nullptr);

    // Shows the dialog modally on the form; true for "Move" (with boxes the move can be resolved
    // with), false for "Cancel".
    bool Run(MoveForm& form);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MoveForm* form_ = nullptr;
    QLineEdit* txtMV_ = nullptr;
    QLineEdit* txtMN_ = nullptr;
    QComboBox* cmbPace_ = nullptr;
    QLineEdit* txtDistance_ = nullptr;
};

}  // namespace vesk
