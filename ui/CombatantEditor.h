#pragma once

#include "actions/Editor.h"
#include "actions/EffectEditing.h"
#include "ui/DrawnFrame.h"
#include "ui/ElidedLabel.h"
#include "ui/Mirror.h"

#include <map>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace vesk {

struct CombatantCommandStates;
struct Context;

// The frame "Combatants": the combatant list with its buttons and the editor of the combatant the
// battle has selected. Every keystroke in a field is written back to the record at once, and the
// window then shows the battle; choosing in the list is a command, which the window runs.
class CombatantEditor : public DrawnFrame {
    Q_OBJECT
public:
    CombatantEditor(Context& context, QWidget* parent = nullptr);

    // Shows the battle: the combatant list and the parry targets, the selected combatant in the
    // editor (an empty editor when none is) and the commands the states allow. A field is written
    // only when the value it shows differs from the record's, or when another combatant comes in:
    // what the game master is typing stays as typed. Writes nothing back.
    void Show(const CombatantCommandStates& states);
    // The line selected in an effect list box, -1 for none.
    int SelectedLine(EffectListKind kind) const;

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

signals:
    // The game master chose list position `position`, or a check returns the editor to it.
    void combatantChosen(int position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* MakeField(const char* name, EditorField field, int widthTwips);
    QComboBox* MakeChoice(const char* name, EditorField field, int widthTwips);
    void BuildLayout();
    void WriteText(EditorField field, const QString& text);
    void ReturnTo(QWidget& box);
    void ShowNames();
    void ShowRecord(const Combatant& c, bool anotherCombatant);
    void ShowEmpty();
    // The bar, the penalty label and the status label of the selected row.
    void UpdateHpDisplay();

    Context& context_;
    std::map<EditorField, QLineEdit*> lineFields_;
    MirrorGuard mirroring_;
    int shownRow_ = 0;
    // The names and marks as ShowNames last put them in the list and the parry target box, so that
    // a command that renames and hides nobody does not compare a hundred widget texts.
    struct ShownName {
        std::string name;
        bool hidden = false;
    };
    std::vector<ShownName> shownNames_;
    // The notes as the notes box last showed them.
    std::string shownNotes_;
};

}  // namespace vesk
