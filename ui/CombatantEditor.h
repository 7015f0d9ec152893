#pragma once

#include "actions/Editor.h"
#include "ui/ElidedLabel.h"

#include <QGroupBox>
#include <map>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace vesk {

struct Context;

// The frame "Combatants": the combatant list with its buttons and the editor of the selected
// combatant. Every keystroke in a field is written back to the record at once.
class CombatantEditor : public QGroupBox {
    Q_OBJECT
public:
    CombatantEditor(Context& context, QWidget* parent = nullptr);

    // Fills every field from the selected row; writes nothing back.
    void ShowCombatant();
    // Empties every field; touches no record.
    void ClearEditor();
    // Fill the two effect list boxes with one line per entry of an encoded list.
    void ShowMustParryList(const std::string& list);
    void ShowBonusPenaltyList(const std::string& list);
    // The bar, the penalty label and the status label of the selected row.
    void UpdateHpDisplay();
    // Rebuilds the combatant list and the parry-target list from the table, keeping no selection.
    void RefreshCombatantLists();
    // Selects list position `position` and shows that combatant.
    void SelectCombatant(int position);
    int SelectedCombatant() const;

    // The checks run when the name, heal and clot boxes lose the focus.
    void CheckName();
    void CheckHeal();
    void CheckClot();

    QListWidget* lisCombatants = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdClone = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdDamage = nullptr;
    QLabel* lblName = nullptr;
    QLineEdit* txtName = nullptr;
    ElidedLabel* lblCombStatus = nullptr;
    QLineEdit* txtNextAction = nullptr;
    QComboBox* cmbSaves = nullptr;
    QLineEdit* txtParry = nullptr;
    QComboBox* cmbParryAt = nullptr;
    QLineEdit* txtDelay = nullptr;
    QLineEdit* txtMV = nullptr;
    QLineEdit* txtMN = nullptr;
    QComboBox* cmbAT = nullptr;
    QLineEdit* txtDB = nullptr;
    QLineEdit* txtAttacks = nullptr;
    QLineEdit* txtCurHp = nullptr;
    QLineEdit* txtOptHp = nullptr;
    QProgressBar* prgHp = nullptr;
    QLabel* lblHpStatus = nullptr;
    QLineEdit* txtBleed = nullptr;
    QLineEdit* txtHeal = nullptr;
    QLineEdit* txtClot = nullptr;
    QLineEdit* txtCapLoss = nullptr;
    QLineEdit* txtStuns = nullptr;
    QLineEdit* txtStunNoParries = nullptr;
    QLineEdit* txtLostInits = nullptr;
    QLineEdit* txtPenalty = nullptr;
    QListWidget* lisMustParry = nullptr;
    QPushButton* cmdMPPlus = nullptr;
    QPushButton* cmdMPMinus = nullptr;
    QListWidget* lisBonusPenalty = nullptr;
    QPushButton* cmdBPPlus = nullptr;
    QPushButton* cmdBPMinus = nullptr;
    QPlainTextEdit* txtNotes = nullptr;

    // Every editor field the table enables and disables together.
    QList<QWidget*> Fields() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* MakeField(const char* name, EditorField field, int widthTwips);
    QComboBox* MakeChoice(const char* name, EditorField field, int widthTwips);
    void BuildLayout();
    void WriteText(EditorField field, const QString& text);
    void ReturnTo(QWidget& box);

    Context& context_;
    std::map<EditorField, QLineEdit*> lineFields_;
};

}  // namespace vesk
