#pragma once

#include "ui/Mirror.h"

#include <QDialog>

class QLineEdit;

namespace vesk {

class EffectEntryForm;

// frmBonusPenalty: one entry of an effect list, an amount and a number of rounds, mirroring its
// form. OK closes only when the form allows it; Cancel (or Esc) leaves everything as it was.
class BonusPenaltyDialog : public QDialog {
    Q_OBJECT
public:
    explicit BonusPenaltyDialog(QWidget* parent = nullptr);

    // Shows the dialog modally on the form; true on OK, false on Cancel.
    bool Run(EffectEntryForm& form);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* txtBonusPenalty_ = nullptr;
    QLineEdit* txtNumRounds_ = nullptr;
    EffectEntryForm* form_ = nullptr;
    MirrorGuard mirroring_;
};

}  // namespace vesk
