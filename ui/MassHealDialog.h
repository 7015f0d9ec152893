#pragma once

#include "actions/Dialogs.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace vesk {

// frmMassHeal: which kinds of harm to heal on every combatant. Every showing starts with all ten
// boxes ticked.
class MassHealDialog : public QDialog {
    Q_OBJECT
public:
    explicit MassHealDialog(QWidget* parent = nullptr);

    // The ticks on OK, std::nullopt on Cancel.
    std::optional<MassHealChoice> Show();
    MassHealChoice Choice() const;

    QGroupBox* fraHeal = nullptr;
    QCheckBox* chkHits = nullptr;
    QCheckBox* chkBleed = nullptr;
    QCheckBox* chkStunNoParries = nullptr;
    QCheckBox* chkStuns = nullptr;
    QCheckBox* chkLostInits = nullptr;
    QCheckBox* chkMustParry = nullptr;
    QCheckBox* chkBonusPenalty = nullptr;
    QCheckBox* chkPenalty = nullptr;
    QCheckBox* chkCapLoss = nullptr;
    QCheckBox* chkSaves = nullptr;
    QPushButton* cmdAll = nullptr;
    QPushButton* cmdNone = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void SetChoice(const MassHealChoice& choice);
    void SetHealFrameTicks(bool ticked);
};

}  // namespace vesk
