#pragma once

#include "actions/Dialogs.h"

#include <QDialog>
#include <optional>

class QCheckBox;

namespace vesk {

// frmMassHeal: which kinds of harm to heal on every combatant. Every showing starts with all ten
// boxes ticked.
class MassHealDialog : public QDialog {
    Q_OBJECT
public:
    explicit MassHealDialog(QWidget* parent = nullptr);

    // Shows the dialog modally; the ticks on OK, std::nullopt on Cancel.
    std::optional<MassHealChoice> Run();

private:
    MassHealChoice Choice() const;
    void SetChoice(const MassHealChoice& choice);
    void SetHealFrameTicks(bool ticked);

    QCheckBox* chkHits_ = nullptr;
    QCheckBox* chkBleed_ = nullptr;
    QCheckBox* chkStunNoParries_ = nullptr;
    QCheckBox* chkStuns_ = nullptr;
    QCheckBox* chkLostInits_ = nullptr;
    QCheckBox* chkMustParry_ = nullptr;
    QCheckBox* chkBonusPenalty_ = nullptr;
    QCheckBox* chkPenalty_ = nullptr;
    QCheckBox* chkCapLoss_ = nullptr;
    QCheckBox* chkSaves_ = nullptr;
};

}  // namespace vesk
