#pragma once

#include "ui/ElidedLabel.h"

#include <QGroupBox>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vesk {

// The frame "Battle" at the top of the main window: the clock, the current action, the cost box
// and the action buttons. It only lays the widgets out; the window gives them their meaning.
class BattleBar : public QGroupBox {
    Q_OBJECT
public:
    explicit BattleBar(QWidget* parent = nullptr);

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
};

}  // namespace vesk
