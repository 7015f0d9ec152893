#pragma once

#include "ui/DrawnFrame.h"
#include "ui/ElidedLabel.h"
#include "ui/Mirror.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vesk {

struct BattleBarTexts;
struct BattleCommandStates;

// The frame "Battle" at the top of the main window: the clock, the current action, the cost box
// and the action buttons. The window connects the buttons to its commands.
class BattleBar : public DrawnFrame {
    Q_OBJECT
public:
    explicit BattleBar(QWidget* parent = nullptr);

    // Shows the battle: the phase, the texts, the Begin/End caption, which commands are enabled
    // and the AutoFetch box.
    void Show(const BattleCommandStates& states, const BattleBarTexts& texts, bool autoFetch);

    QLabel* lblPhaseLabel = nullptr;
    QLabel* lblPhase = nullptr;
    QFrame* linSeparator = nullptr;
    ElidedLabel* lblAction = nullptr;
    QPushButton* cmdRefresh = nullptr;
    QLabel* lblUpkeep = nullptr;
    QLabel* lblWS = nullptr;
    QLineEdit* txtWS = nullptr;
    QLabel* lblStatusLabel = nullptr;
    ElidedLabel* lblStatus = nullptr;
    QPushButton* cmdBeginEnd = nullptr;
    QPushButton* cmdTake = nullptr;
    QPushButton* cmdAttack = nullptr;
    QPushButton* cmdSaveAction = nullptr;
    QPushButton* cmdMove = nullptr;
    QPushButton* cmdPushback = nullptr;
    QPushButton* cmdNothing = nullptr;
    QPushButton* cmdInterrupt = nullptr;
    QCheckBox* chkAutoFetch = nullptr;
    QPushButton* cmdFetch = nullptr;

signals:
    // The game master changed the text of the WS box.
    void wsTyped(const QString& text);

private:
    MirrorGuard mirroring_;
};

}  // namespace vesk
