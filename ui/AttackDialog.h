#pragma once

#include "actions/AttackForm.h"
#include "ui/Mirror.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vesk {

// frmAttack: mirrors an AttackForm and forwards every change the game master makes to it.
class AttackDialog : public QDialog {
    Q_OBJECT
public:
    explicit AttackDialog(QWidget* parent = nullptr);

    // Shows the dialog modally on the form; true when the attack was taken.
    bool Run(AttackForm& form);

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TermRow {
        QCheckBox* check = nullptr;
        QWidget* box = nullptr;
    };
    TermRow& Row(AttackTerm term) { return rows_[static_cast<std::size_t>(term)]; }
    QWidget* BuildAttacker();
    QWidget* BuildDefender();
    QWidget* BuildResults();
    void AddTerm(AttackTerm term, QCheckBox* check, QWidget* box);
    QLineEdit* NumberBox(const char* name, bool digitsOnly);
    void Mirror();
    void OnTicked(AttackTerm term, bool ticked);

    AttackForm* form_ = nullptr;
    MirrorGuard mirroring_;
    std::array<TermRow, kAttackTermCount> rows_{};
    QComboBox* cmbAttacker_ = nullptr;
    QComboBox* cmbDefender_ = nullptr;
    QLabel* lblAStatus_ = nullptr;
    QLabel* lblDStatus_ = nullptr;
    QLabel* lblAttacks_ = nullptr;
    QLineEdit* txtARoll_ = nullptr;
    QLabel* lblTotalRoll_ = nullptr;
    QLabel* lblAT_ = nullptr;
    QLineEdit* txtWS_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
};

}  // namespace vesk
