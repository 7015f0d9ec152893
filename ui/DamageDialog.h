#pragma once

#include "actions/DamageForm.h"
#include "ui/Mirror.h"

#include <QDialog>
#include <array>

class QComboBox;
class QLineEdit;

namespace vesk {

// frmDamage: mirrors a DamageForm and forwards every change the game master makes to it.
class DamageDialog : public QDialog {
    Q_OBJECT
public:
    explicit DamageDialog(QWidget* parent = nullptr);

    // Shows the dialog modally on the form; true when it was closed by OK.
    bool Run(DamageForm& form);

    void reject() override;

private:
    QLineEdit*& Box(DamageBox box) { return boxes_[static_cast<std::size_t>(box)]; }
    QLineEdit* MakeBox(DamageBox box, const char* name, bool digitsOnly);
    void Mirror();

    DamageForm* form_ = nullptr;
    MirrorGuard mirroring_;
    QComboBox* cmbCombatants_ = nullptr;
    std::array<QLineEdit*, kDamageBoxCount> boxes_{};
};

}  // namespace vesk
