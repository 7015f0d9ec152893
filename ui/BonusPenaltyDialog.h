#pragma once

#include "actions/Dialogs.h"

#include <QDialog>
#include <optional>
#include <string>

class QLineEdit;

namespace vesk {

// frmBonusPenalty: one entry of an effect list, an amount and a number of rounds. OK insists on
// both texts; Cancel (or Esc) leaves everything as it was.
class BonusPenaltyDialog : public QDialog {
    Q_OBJECT
public:
    explicit BonusPenaltyDialog(QWidget* parent = nullptr);

    // Shows the dialog modally with the caption, starting from `start`; the texts left by OK,
    // std::nullopt on Cancel.
    std::optional<EffectEntryTexts> Run(const std::string& caption, const EffectEntryTexts& start);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnOK();

    QLineEdit* txtBonusPenalty_ = nullptr;
    QLineEdit* txtNumRounds_ = nullptr;
};

}  // namespace vesk
