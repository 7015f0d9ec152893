#include "ui/PlayerWindow.h"

#include "engine/Battle.h"
#include "engine/PlayerView.h"
#include "engine/Timeline.h"
#include "ui/ElidedLabel.h"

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

// A sign each, narrow enough to leave the names their room; the legend below says what they mean.
const QString kStunnedMark = QStringLiteral("\u2605");
const QString kMustParryMark = QStringLiteral("\u2694");

QString Marks(const PlayerLine& line) {
    QStringList marks;
    if (line.stunned) marks << kStunnedMark;
    if (line.mustParry) marks << kMustParryMark;
    return marks.join(' ');
}

QLabel* MakeLabel(QWidget* parent, const char* name, bool elided = false) {
    QLabel* label = elided ? new ElidedLabel(parent) : new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);  // names are shown as typed, never as markup
    // A long name is cut to its column rather than widening the window past its screen.
    if (elided) label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

}  // namespace

PlayerWindow::PlayerWindow(const Battle& battle, QWidget* parent)
    : QWidget(parent, Qt::Window), battle_(battle) {
    setObjectName("frmPlayers");
    setWindowTitle(QStringLiteral("VESK - Players"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // High contrast, readable from across a table.
    setStyleSheet(QStringLiteral("#frmPlayers { background: black; } QLabel { color: white; }"));
    setAutoFillBackground(true);
    QPalette dark = palette();
    dark.setColor(QPalette::Window, Qt::black);
    setPalette(dark);

    lblRound_ = MakeLabel(this, "lblRound");
    lblNow_ = MakeLabel(this, "lblNow");
    lblNow_->setWordWrap(true);
    lblNow_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lblNextHeading_ = MakeLabel(this, "lblNextHeading");
    lblNextHeading_->setText(QStringLiteral("Next"));
    lblPartyHeading_ = MakeLabel(this, "lblPartyHeading");
    lblPartyHeading_->setText(QStringLiteral("Combatants"));
    for (QLabel* heading : {lblNextHeading_, lblPartyHeading_})
        heading->setStyleSheet(QStringLiteral("color: #9FC5FF;"));
    lblLegend_ = MakeLabel(this, "lblLegend");
    lblLegend_->setText(kStunnedMark + QStringLiteral(" stunned     ") + kMustParryMark +
                        QStringLiteral(" must parry"));
    lblLegend_->setStyleSheet(QStringLiteral("color: #FFD24D;"));
    cmdLeaveFullScreen_ = new QPushButton(QStringLiteral("Leave full screen (F11)"), this);
    cmdLeaveFullScreen_->setObjectName("cmdLeaveFullScreen");
    cmdLeaveFullScreen_->setVisible(false);
    cmdLeaveFullScreen_->setFocusPolicy(Qt::NoFocus);
    connect(cmdLeaveFullScreen_, &QPushButton::clicked, this, &PlayerWindow::ToggleFullScreen);

    auto* nextGrid = new QGridLayout;
    nextGrid->setColumnStretch(1, 1);
    nextGrid->setHorizontalSpacing(24);
    auto* partyGrid = new QGridLayout;
    partyGrid->setColumnStretch(0, 1);
    partyGrid->setHorizontalSpacing(24);
    // The marks in amber, apart from the names, so that a long name never cuts them off.
    const char* marks = "color: #FFD24D;";
    nextPhases_ = {nextGrid, 0, "lblNextPhase", false, "", {}};
    nextNames_ = {nextGrid, 1, "lblNextName", true, "", {}};
    nextMarks_ = {nextGrid, 2, "lblNextMarks", false, marks, {}};
    partyNames_ = {partyGrid, 0, "lblCombatantName", true, "", {}};
    partyMarks_ = {partyGrid, 1, "lblMarks", false, marks, {}};
    partyConditions_ = {partyGrid, 2, "lblCondition", false, "", {}};
    auto* columns = new QHBoxLayout;
    auto* nextColumn = new QVBoxLayout;
    nextColumn->addWidget(lblNextHeading_);
    nextColumn->addLayout(nextGrid);
    nextColumn->addStretch();
    auto* partyColumn = new QVBoxLayout;
    partyColumn->addWidget(lblPartyHeading_);
    partyColumn->addLayout(partyGrid);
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
    layout->addWidget(lblLegend_);
    resize(1280, 720);
    ScaleType();
}

void PlayerWindow::Refresh() {
    if (!isVisible()) return;
    Show(ComputePlayerView(battle_, ComputeTimeline(battle_), kNextShown));
}

QLabel& PlayerWindow::LineOf(Column& column, std::size_t index) {
    while (column.labels.size() <= index) {
        QLabel* label = MakeLabel(this, column.name, column.elided);
        label->setStyleSheet(QString::fromLatin1(column.style));
        column.grid->addWidget(label, static_cast<int>(column.labels.size()), column.column);
        column.labels.push_back(label);
    }
    return *column.labels[index];
}

void PlayerWindow::Fill(Column& column, std::size_t index, const QString& text) {
    if (index < column.labels.size()) Put(*column.labels[index], text);
}

void PlayerWindow::Show(const PlayerView& view) {
    Put(*lblRound_, Q(view.heading));
    Put(*lblNow_, Q(view.now));

    const std::size_t lines = std::max(nextNames_.labels.size(), partyNames_.labels.size());
    for (std::size_t i = 0; i < std::max(view.next.size(), nextNames_.labels.size()); ++i) {
        for (Column* column : {&nextPhases_, &nextNames_, &nextMarks_}) LineOf(*column, i);
        const PlayerLine* line = i < view.next.size() ? &view.next[i] : nullptr;
        Fill(nextPhases_, i, line != nullptr ? Q(line->phase) : QString());
        Fill(nextNames_, i, line != nullptr ? Q(line->text) : QString());
        Fill(nextMarks_, i, line != nullptr ? Marks(*line) : QString());
    }
    for (std::size_t i = 0; i < std::max(view.combatants.size(), partyNames_.labels.size()); ++i) {
        for (Column* column : {&partyNames_, &partyMarks_, &partyConditions_}) LineOf(*column, i);
        const PlayerLine* line = i < view.combatants.size() ? &view.combatants[i] : nullptr;
        Fill(partyNames_, i, line != nullptr ? Q(line->text) : QString());
        Fill(partyMarks_, i, line != nullptr ? Marks(*line) : QString());
        Fill(partyConditions_, i,
             line != nullptr ? QString::fromLatin1(ConditionWord(line->condition)) : QString());
        PutStyle(
            *partyConditions_.labels[i],
            line != nullptr ? QStringLiteral("color: %1;").arg(ConditionColour(line->condition)) : QString());
    }
    const bool marked = std::any_of(view.combatants.begin(), view.combatants.end(),
                                    [](const PlayerLine& line) { return line.stunned || line.mustParry; });
    if (lblLegend_->isVisibleTo(this) != marked) lblLegend_->setVisible(marked);
    if (std::max(nextNames_.labels.size(), partyNames_.labels.size()) != lines) ScaleType();
}

// Type that grows with the window, so that a projector's picture reads from across the room.
void PlayerWindow::ScaleType() {
    // Big enough to read across a table, small enough that the longer of the two lists fits.
    const double rows =
        static_cast<double>(std::max({nextNames_.labels.size(), partyNames_.labels.size(), std::size_t{8}}));
    // Room for the round, two lines of who acts and the headings above the lists.
    const double unit = std::max(10.0, std::min(width() / 44.0, height() / (rows * 1.6 + 12.0)));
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
    sized(*lblLegend_, unit * 0.8, false);
    for (const Column* column :
         {&nextPhases_, &nextNames_, &nextMarks_, &partyNames_, &partyMarks_, &partyConditions_})
        for (QLabel* label : column->labels) sized(*label, unit, false);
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
