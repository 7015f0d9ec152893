#include "ui/PlayerWindow.h"

#include "engine/Battle.h"
#include "engine/PlayerView.h"
#include "engine/Timeline.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vesk {

namespace {

// As many coming entries as fit a table's glance.
constexpr std::size_t kNextShown = 8;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Writes a label only when what it shows changes: the window is refreshed after every command.
void Put(QLabel& label, const QString& text) {
    if (label.text() != text) label.setText(text);
}

void PutStyle(QLabel& label, const QString& style) {
    if (label.styleSheet() != style) label.setStyleSheet(style);
}

QString ConditionColour(Condition condition) {
    switch (condition) {
        case Condition::Unhurt:
            return QStringLiteral("#7CFC7C");
        case Condition::Hurt:
            return QStringLiteral("#FFE14D");
        case Condition::BadlyHurt:
            return QStringLiteral("#FF9933");
        case Condition::NearDeath:
            return QStringLiteral("#FF4D4D");
        case Condition::Out:
            break;
    }
    return QStringLiteral("#A0A0A0");
}

QString Marks(const PlayerLine& line) {
    QString marks;
    if (line.stunned) marks += QStringLiteral("  \u2605 stunned");
    if (line.mustParry) marks += QStringLiteral("  \u2694 must parry");
    return marks;
}

QLabel* MakeLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);  // names are shown as typed, never as markup
    return label;
}

}  // namespace

PlayerWindow::PlayerWindow(const Battle& battle, QWidget* parent) : QWidget(parent, Qt::Window), battle_(battle) {
    setObjectName("frmPlayers");
    setWindowTitle(QStringLiteral("VESK - Players"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    // High contrast, readable from across a table.
    setStyleSheet(QStringLiteral("#frmPlayers { background: black; } QLabel { color: white; }"));
    setAutoFillBackground(true);
    QPalette dark = palette();
    dark.setColor(QPalette::Window, Qt::black);
    setPalette(dark);

    lblRound_ = MakeLabel(this, "lblRound");
    lblNow_ = MakeLabel(this, "lblNow");
    lblNow_->setWordWrap(true);
    lblNextHeading_ = MakeLabel(this, "lblNextHeading");
    lblNextHeading_->setText(QStringLiteral("Next"));
    lblPartyHeading_ = MakeLabel(this, "lblPartyHeading");
    lblPartyHeading_->setText(QStringLiteral("Combatants"));
    for (QLabel* heading : {lblNextHeading_, lblPartyHeading_}) heading->setStyleSheet(QStringLiteral("color: #9FC5FF;"));
    cmdLeaveFullScreen_ = new QPushButton(QStringLiteral("Leave full screen (F11)"), this);
    cmdLeaveFullScreen_->setObjectName("cmdLeaveFullScreen");
    cmdLeaveFullScreen_->setVisible(false);
    cmdLeaveFullScreen_->setFocusPolicy(Qt::NoFocus);
    connect(cmdLeaveFullScreen_, &QPushButton::clicked, this, &PlayerWindow::ToggleFullScreen);

    nextGrid_ = new QGridLayout;
    nextGrid_->setColumnStretch(1, 1);
    nextGrid_->setHorizontalSpacing(24);
    partyGrid_ = new QGridLayout;
    partyGrid_->setColumnStretch(0, 1);
    partyGrid_->setHorizontalSpacing(24);
    auto* columns = new QHBoxLayout;
    auto* nextColumn = new QVBoxLayout;
    nextColumn->addWidget(lblNextHeading_);
    nextColumn->addLayout(nextGrid_);
    nextColumn->addStretch();
    auto* partyColumn = new QVBoxLayout;
    partyColumn->addWidget(lblPartyHeading_);
    partyColumn->addLayout(partyGrid_);
    partyColumn->addStretch();
    columns->addLayout(nextColumn, 1);
    columns->addSpacing(24);
    columns->addLayout(partyColumn, 1);

    auto* top = new QHBoxLayout;
    top->addWidget(lblRound_, 1);
    top->addWidget(cmdLeaveFullScreen_, 0, Qt::AlignRight | Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lblNow_);
    layout->addSpacing(12);
    layout->addLayout(columns, 1);
    resize(1280, 720);
    ScaleType();
}

void PlayerWindow::Refresh() {
    if (!isVisible()) return;
    Show(ComputePlayerView(battle_, ComputeTimeline(battle_), battle_.Prefs.ShowEventsToPlayers, kNextShown));
}

QLabel* PlayerWindow::Line(std::vector<QLabel*>& pool, std::size_t index, QGridLayout* grid, int column,
                           const char* name) {
    while (pool.size() <= index) {
        QLabel* label = MakeLabel(this, name);
        grid->addWidget(label, static_cast<int>(pool.size()), column);
        pool.push_back(label);
    }
    return pool[index];
}

void PlayerWindow::Show(const PlayerView& view) {
    Put(*lblRound_, view.running ? QStringLiteral("Round %1 \u00B7 Phase %2").arg(view.round).arg(view.phase)
                                 : QStringLiteral("No battle"));
    Put(*lblNow_, view.running ? Q(view.now) : QString());

    const std::size_t lines = std::max(nextNames_.size(), partyNames_.size());
    for (std::size_t i = 0; i < std::max(view.next.size(), nextNames_.size()); ++i) {
        QLabel* phase = Line(nextPhases_, i, nextGrid_, 0, "lblNextPhase");
        QLabel* name = Line(nextNames_, i, nextGrid_, 1, "lblNextName");
        const bool shown = i < view.next.size();
        Put(*phase, shown ? QString::number(view.next[i].phase) : QString());
        Put(*name, shown ? Q(view.next[i].text) + Marks(view.next[i]) : QString());
    }
    for (std::size_t i = 0; i < std::max(view.combatants.size(), partyNames_.size()); ++i) {
        QLabel* name = Line(partyNames_, i, partyGrid_, 0, "lblCombatantName");
        QLabel* condition = Line(partyConditions_, i, partyGrid_, 1, "lblCondition");
        const bool shown = i < view.combatants.size();
        const PlayerLine* line = shown ? &view.combatants[i] : nullptr;
        Put(*name, shown ? Q(line->text) + Marks(*line) : QString());
        Put(*condition, shown ? QString::fromLatin1(ConditionWord(line->condition)) : QString());
        PutStyle(*condition, shown ? QStringLiteral("color: %1;").arg(ConditionColour(line->condition)) : QString());
    }
    if (std::max(nextNames_.size(), partyNames_.size()) != lines) ScaleType();
}

// Type that grows with the window, so that a projector's picture reads from across the room.
void PlayerWindow::ScaleType() {
    // Big enough to read across a table, small enough that the longer of the two lists fits.
    const double rows = static_cast<double>(std::max(std::max(nextNames_.size(), partyNames_.size()), std::size_t{8}));
    const double unit = std::max(10.0, std::min(width() / 44.0, height() / (rows * 1.6 + 9.0)));
    auto sized = [](QWidget& widget, double pixels, bool bold) {
        QFont font = widget.font();
        font.setPixelSize(static_cast<int>(pixels));
        font.setBold(bold);
        if (widget.font() != font) widget.setFont(font);
    };
    sized(*lblRound_, unit * 1.2, false);
    sized(*lblNow_, unit * 3.0, true);
    sized(*lblNextHeading_, unit * 1.2, true);
    sized(*lblPartyHeading_, unit * 1.2, true);
    for (auto* pool : {&nextPhases_, &nextNames_, &partyNames_, &partyConditions_})
        for (QLabel* label : *pool) sized(*label, unit, false);
}

void PlayerWindow::ToggleFullScreen() {
    setWindowState(windowState() ^ Qt::WindowFullScreen);
}

void PlayerWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F11 || (event->key() == Qt::Key_Escape && isFullScreen())) {
        ToggleFullScreen();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PlayerWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ScaleType();
}

void PlayerWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Refresh();
}

void PlayerWindow::closeEvent(QCloseEvent* event) {
    emit closing();
    QWidget::closeEvent(event);
}

void PlayerWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) cmdLeaveFullScreen_->setVisible(isFullScreen());
}

}  // namespace vesk
