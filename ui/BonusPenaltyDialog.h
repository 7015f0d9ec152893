#pragma once

#include "actions/Dialogs.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vesk {

// frmBonusPenalty: one entry of an effect list, an amount and a number of rounds. OK insists on
// both texts; Cancel (or Esc) leaves everything as it was.
class EffectEntryDialog : public QDialog {
    Q_OBJECT
public:
    explicit EffectEntryDialog(QWidget* parent = nullptr);

    void SetTexts(const EffectEntryTexts& texts);
    EffectEntryTexts Texts() const;

    QLabel* lblBonusPenalty = nullptr;
    QLineEdit* txtBonusPenalty = nullptr;
    QLabel* lblNumRounds = nullptr;
    QLineEdit* txtNumRounds = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnOK();
};

}  // namespace vesk
