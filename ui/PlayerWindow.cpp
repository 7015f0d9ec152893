#include "ui/PlayerWindow.h"

#include "engine/Battle.h"
#include "engine/PlayerView.h"
#include "engine/Timeline.h"
#include "ui/ElidedLabel.h"
#include "ui/FittingLabel.h"
#include "ui/LabelHolder.h"
#include "ui/Mirror.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QGridLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLayoutItem>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace vesk {

// A label of a list row: as high as the pitch the window chose, whatever glyphs it shows, so
// that the rows of a list stand evenly apart. A name may be cut with "…"; the rest never is.
// A label given every text it may show (a condition, the marks) is as wide as the widest of
// them: a new text then asks for no new layout of the window.
class RowLabel final : public ElidedLabel {
public:
    RowLabel(QWidget* parent, const char* name, bool cut, QStringList texts = {})
        : ElidedLabel(parent), cut_(cut), texts_(std::move(texts)) {
        setObjectName(name);
        setTextFormat(Qt::PlainText);  // names are shown as typed, never as markup
        // A name takes no more room than it needs, so that its marks stand right after it.
        setSizePolicy(cut ? QSizePolicy::Maximum : QSizePolicy::Fixed, QSizePolicy::Preferred);
    }
    // After a change of pitch or font.
    void SetPitch(int pitch) {
        if (!texts_.isEmpty()) {
            int widest = 0;
            for (const QString& text : texts_) widest = std::max(widest, WidthOf(text));
            pitch_ = pitch;
            if (size() != QSize(widest, pitch)) setFixedSize(widest, pitch);
            return;
        }
        pitch_ = pitch;
    }
    QSize sizeHint() const override { return {TextWidth(), pitch_}; }
    QSize minimumSizeHint() const override { return {cut_ ? 0 : TextWidth(), 0}; }

    int WidthOf(const QString& text) const {
        // The widths measured lately, for every row: after a command the names mostly move from
        // one row to another, and measuring them again is much of what a new layout costs.
        static QHash<std::pair<QString, QFont>, int> measured;
        std::pair<QString, QFont> key{text, font()};
        auto known = measured.constFind(key);
        if (known == measured.constEnd()) {
            if (measured.size() >= 4096) measured.clear();
            // Rounded up, with a pixel to spare: a text in exactly its width is cut with "…".
            known = measured.insert(
                std::move(key),
                static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(text))) + 1);
        }
        const QMargins margins = contentsMargins();
        return *known + margins.left() + margins.right();
    }

private:
    // The width of the whole text, measured once for each text and font.
    int TextWidth() const {
        if (measured_ != text() || measuredFont_ != font()) {
            measured_ = text();
            measuredFont_ = font();
            width_ = WidthOf(measured_);
        }
        return width_;
    }

    bool cut_ = false;
    QStringList texts_;
    int pitch_ = 0;
    mutable QString measured_;
    mutable QFont measuredFont_;
    mutable int width_ = 0;
};

// The labels of a column of list rows (the phases, or the names with their marks) stand on a pane
// outside the window's layout, so that a new text asks for no new layout of the window (with some
// 400 labels that was much of a refresh). The pane spans its column; the layout puts a RowSlot in
// each of its cells, and the slot places the row's labels there.
class RowPane final : public QWidget {
public:
    explicit RowPane(QWidget* parent) : QWidget(parent) {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    }
    QSize sizeHint() const override { return {0, 0}; }
    QSize minimumSizeHint() const override { return {0, 0}; }
    void Add(RowSlot* slot) { slots_.push_back(slot); }

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<RowSlot*> slots_;
};

// A cell of the window's layout for a row's phase, or its name with the marks right after it. It
// asks for a new layout only when a name needs more room than it has, or may need less.
class RowSlot final : public QLayoutItem {
public:
    // A phase without marks, its column as wide as *width; a name with them.
    RowSlot(QLayout& layout, RowPane& pane, RowLabel& text, RowLabel* marks, const int* width = nullptr)
        : layout_(layout), pane_(pane), text_(text), marks_(marks), width_(width) {}

    QSize sizeHint() const override {
        if (marks_ == nullptr) return {*width_, text_.sizeHint().height()};
        return {text_.sizeHint().width() + kSpacing + marks_->width(), text_.sizeHint().height()};
    }
    QSize minimumSize() const override {
        return {marks_ == nullptr ? *width_ : kSpacing + marks_->width(), 0};
    }
    QSize maximumSize() const override {
        return {marks_ == nullptr ? *width_ : QLAYOUTSIZE_MAX, QLAYOUTSIZE_MAX};
    }
    Qt::Orientations expandingDirections() const override {
        return marks_ == nullptr ? Qt::Orientations() : Qt::Horizontal;
    }
    // A phase without a text leaves its column, as a hidden label does.
    bool isEmpty() const override { return text_.isHidden(); }
    QRect geometry() const override { return rect_; }
    void setGeometry(const QRect& rect) override {
        rect_ = rect;
        laidFor_ = sizeHint();
        Place();
    }
    // The labels where the layout put the slot; after a new name its marks move to its end.
    void Place() {
        const QRect room = rect_.translated(-pane_.pos());
        if (marks_ == nullptr) {
            text_.setGeometry(room.x(), room.y(), std::min(text_.sizeHint().width(), room.width()),
                              room.height());
            return;
        }
        const QSize hint = sizeHint();
        if (hint != laidFor_ && (hint.width() > rect_.width() || laidFor_.width() >= rect_.width())) {
            laidFor_ = hint;
            layout_.invalidate();
        }
        const int name =
            std::min(text_.sizeHint().width(), std::max(0, room.width() - kSpacing - marks_->width()));
        text_.setGeometry(room.x(), room.y(), name, room.height());
        marks_->move(room.x() + name + kSpacing, room.y());
    }

private:
    static constexpr int kSpacing = 12;
    QLayout& layout_;
    RowPane& pane_;
    RowLabel& text_;
    RowLabel* marks_ = nullptr;
    const int* width_ = nullptr;
    QRect rect_;
    QSize laidFor_;
};

void RowPane::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    for (RowSlot* slot : slots_) slot->Place();
}

void RowPane::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    for (RowSlot* slot : slots_) slot->Place();
}

namespace {

// The players' own screens show as many coming entries.
constexpr std::size_t kNextShown = kPlayersNextShown;
// Type sizes as shares of the list's type.
constexpr double kRoundType = 1.2;
constexpr double kNowType = 3.0;
constexpr double kHeadingType = 1.2;
constexpr double kLegendType = 0.8;
// Who acts has two lines of its type; what does not fit them is set smaller, down to this share.
constexpr int kNowLines = 2;
constexpr double kNowSmallest = 0.4;
// A list row is this much higher than a line of its type.
constexpr double kRowPitch = 1.15;

// The colour of a label's text that stays, through its palette: a style sheet is parsed and
// applied anew each time it changes.
void Colour(QWidget& widget, const QColor& colour) {
    if (widget.palette().color(QPalette::WindowText) == colour) return;
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, colour);
    widget.setPalette(palette);
}

QColor ConditionColour(Condition condition) {
    switch (condition) {
        case Condition::Unhurt:
            return {0x7C, 0xFC, 0x7C};
        case Condition::Hurt:
            return {0xFF, 0xE1, 0x4D};
        case Condition::BadlyHurt:
            return {0xFF, 0x99, 0x33};
        case Condition::NearDeath:
            return {0xFF, 0x4D, 0x4D};
        case Condition::Out:
            break;
    }
    return {0xA0, 0xA0, 0xA0};
}

// Every condition word, for the width of the column.
QStringList ConditionWords() {
    QStringList words;
    for (Condition condition :
         {Condition::Unhurt, Condition::Hurt, Condition::BadlyHurt, Condition::NearDeath, Condition::Out})
        words << QString::fromLatin1(ConditionWord(condition));
    return words;
}

// A sign each, narrow enough to leave the names their room; the legend below says what they mean.
const QString kStunnedMark = QStringLiteral("\u2605");
const QString kMustParryMark = QStringLiteral("\u2694");
// The marks in amber, apart from the names; the headings in pale blue.
const QColor kMarksColour(0xFF, 0xD2, 0x4D);
const QColor kHeadingColour(0x9F, 0xC5, 0xFF);

QString Marks(const PlayerLine& line) {
    QStringList marks;
    if (line.stunned) marks << kStunnedMark;
    if (line.mustParry) marks << kMustParryMark;
    return marks.join(' ');
}

QLabel* MakeLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

void Sized(QWidget& widget, int pixels, bool bold) {
    QFont font = widget.font();
    font.setPixelSize(std::max(1, pixels));
    font.setBold(bold);
    if (widget.font() != font) widget.setFont(font);
}

}  // namespace

PlayerWindow::PlayerWindow(const Battle& battle, QWidget* parent)
    : QWidget(parent, Qt::Window), battle_(battle) {
    setObjectName("frmPlayers");
    setWindowTitle(QStringLiteral("VESK - Players"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // High contrast, readable from across a table.
    setAutoFillBackground(true);
    QPalette dark = palette();
    dark.setColor(QPalette::Window, Qt::black);
    dark.setColor(QPalette::WindowText, Qt::white);
    setPalette(dark);

    lblRound_ = MakeLabel(this, "lblRound");
    lblNow_ = new FittingLabel(this);
    lblNow_->setObjectName("lblNow");
    lblNow_->setTextFormat(Qt::PlainText);
    lblNow_->SetSmallestShare(kNowSmallest);
    lblNow_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    lblNextHeading_ = MakeLabel(this, "lblNextHeading");
    lblNextHeading_->setText(QStringLiteral("Next"));
    lblPartyHeading_ = MakeLabel(this, "lblPartyHeading");
    lblPartyHeading_->setText(QStringLiteral("Combatants"));
    for (QLabel* heading : {lblNextHeading_, lblPartyHeading_}) Colour(*heading, kHeadingColour);
    lblLegend_ = MakeLabel(this, "lblLegend");
    lblLegend_->setText(kStunnedMark + QStringLiteral(" stunned     ") + kMustParryMark +
                        QStringLiteral(" must parry"));
    Colour(*lblLegend_, kMarksColour);
    cmdLeaveFullScreen_ = new QPushButton(QStringLiteral("Leave full screen (F11)"), this);
    cmdLeaveFullScreen_->setPalette(QApplication::palette(cmdLeaveFullScreen_));  // a button as anywhere
    cmdLeaveFullScreen_->setObjectName("cmdLeaveFullScreen");
    cmdLeaveFullScreen_->setVisible(false);
    cmdLeaveFullScreen_->setFocusPolicy(Qt::NoFocus);
    connect(cmdLeaveFullScreen_, &QPushButton::clicked, this, &PlayerWindow::ToggleFullScreen);

    next_ = {new QGridLayout, "lblNextPhase", "lblNextName", "lblNextMarks", nullptr, {}};
    party_ = {new QGridLayout, nullptr, "lblCombatantName", "lblMarks", "lblCondition", {}};
    for (QGridLayout* grid : {next_.grid, party_.grid}) {
        grid->setHorizontalSpacing(24);
        grid->setVerticalSpacing(0);
    }
    next_.grid->setColumnStretch(1, 1);
    party_.grid->setColumnStretch(0, 1);
    auto* columns = new QHBoxLayout;
    auto* nextColumn = new QVBoxLayout;
    nextColumn->addWidget(lblNextHeading_);
    nextColumn->addLayout(next_.grid);
    nextColumn->addStretch();
    auto* partyColumn = new QVBoxLayout;
    partyColumn->addWidget(lblPartyHeading_);
    partyColumn->addLayout(party_.grid);
    partyColumn->addStretch();
    columns->addLayout(nextColumn, 1);
    columns->addSpacing(24);
    columns->addLayout(partyColumn, 1);

    auto* top = new QHBoxLayout;
    // Held outside the layout's reach: the round and who acts change with every command.
    roundHolder_ = new LabelHolder(*lblRound_, this);
    nowHolder_ = new LabelHolder(*lblNow_, this);
    top->addWidget(roundHolder_, 1);
    top->addWidget(cmdLeaveFullScreen_, 0, Qt::AlignRight | Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(nowHolder_);
    layout->addSpacing(12);
    layout->addLayout(columns, 1);
    layout->addWidget(lblLegend_);
    resize(1280, 720);
    ScaleType();
}

void PlayerWindow::Refresh() {
    if (!isVisible()) return;
    Show(ComputePlayerView(battle_));
}

void PlayerWindow::Refresh(const Timeline& timeline) {
    if (!isVisible()) return;
    Show(ComputePlayerView(battle_, timeline, kPlayersNextShown));
}

PlayerWindow::Row& PlayerWindow::RowOf(List& list, std::size_t index) {
    while (list.rows.size() <= index) {
        const int at = static_cast<int>(list.rows.size());
        Row row;
        int column = 0;
        if (list.phaseName != nullptr) {
            if (list.phases == nullptr) {
                list.phases = new RowPane(this);
                list.grid->addWidget(list.phases, 0, column, -1, 1);
            }
            row.phase = new RowLabel(list.phases, list.phaseName, false);
            row.phaseSlot = new RowSlot(*list.grid, *list.phases, *row.phase, nullptr, &list.widestPhase);
            list.phases->Add(row.phaseSlot);
            list.grid->addItem(row.phaseSlot, at, column++);
        }
        if (list.names == nullptr) {
            list.names = new RowPane(this);
            list.grid->addWidget(list.names, 0, column, -1, 1);
        }
        row.name = new RowLabel(list.names, list.nameName, true);
        row.marks = new RowLabel(list.names, list.marksName, false, {kStunnedMark + ' ' + kMustParryMark});
        Colour(*row.marks, kMarksColour);
        row.nameSlot = new RowSlot(*list.grid, *list.names, *row.name, row.marks);
        list.names->Add(row.nameSlot);
        list.grid->addItem(row.nameSlot, at, column++);
        if (list.conditionName != nullptr) {
            row.condition = new RowLabel(this, list.conditionName, false, ConditionWords());
            list.grid->addWidget(row.condition, at, column);
        }
        for (RowLabel* label : {row.phase, row.name, row.marks, row.condition}) {
            if (label == nullptr) continue;
            Sized(*label, listPixels_, false);
            label->SetPitch(rowPitch_);
        }
        // Outside the layout: shown here, as the layout shows the widgets it is given.
        row.name->show();
        row.marks->show();
        list.rows.push_back(row);
    }
    return list.rows[index];
}

void PlayerWindow::ShowList(List& list, const std::vector<PlayerLine>& lines) {
    bool newPhases = false;
    for (std::size_t i = 0; i < std::max(lines.size(), list.rows.size()); ++i) {
        Row& row = RowOf(list, i);
        const PlayerLine* line = i < lines.size() ? &lines[i] : nullptr;
        const QString name = line != nullptr ? LineToShow(line->text) : QString();
        if (row.name->text() != name) {
            ShowText(*row.name, name);
            row.nameSlot->Place();
        }
        ShowText(*row.marks, line != nullptr ? Marks(*line) : QString());
        if (row.phase != nullptr) {
            const QString phase = line != nullptr ? Q(line->phase) : QString();
            newPhases = newPhases || row.phase->text() != phase;
            ShowText(*row.phase, phase);
            // Without phases the column goes, and the names move to the left edge.
            if (row.phase->isVisibleTo(this) == row.phase->text().isEmpty()) {
                row.phase->setVisible(!row.phase->text().isEmpty());
                list.grid->invalidate();
            }
        }
        if (row.condition != nullptr) {
            ShowText(*row.condition,
                     line != nullptr ? QString::fromLatin1(ConditionWord(line->condition)) : QString());
            if (line != nullptr) row.condition->SetTextColour(ConditionColour(line->condition));
        }
    }
    if (newPhases) FitPhases(list);
    // Without phases their column goes, spacing and all.
    if (list.phases != nullptr && list.phases->isVisibleTo(this) != (list.widestPhase > 0))
        list.phases->setVisible(list.widestPhase > 0);
}

// The phases stand in a column as wide as the widest of them.
void PlayerWindow::FitPhases(List& list) {
    if (list.phaseName == nullptr) return;
    int widest = 0;
    for (const Row& row : list.rows)
        if (!row.phase->text().isEmpty()) widest = std::max(widest, row.phase->WidthOf(row.phase->text()));
    if (widest == list.widestPhase) return;
    list.widestPhase = widest;
    list.grid->invalidate();
}

void PlayerWindow::Show(const PlayerView& view) {
    ShowText(*lblRound_, Q(view.heading));
    // No place shows more of a text than a line holds; who acts is cut before it is laid out.
    ShowText(*lblNow_, LineToShow(view.now));
    const std::size_t rows = std::max(next_.rows.size(), party_.rows.size());
    ShowList(next_, view.next);
    ShowList(party_, view.combatants);
    const bool marked = std::any_of(view.combatants.begin(), view.combatants.end(),
                                    [](const PlayerLine& line) { return line.stunned || line.mustParry; });
    if (lblLegend_->isVisibleTo(this) != marked) lblLegend_->setVisible(marked);
    if (std::max(next_.rows.size(), party_.rows.size()) != rows) ScaleType();
}

// Type that grows with the window, so that a projector's picture reads from across the room, and
// shrinks with the lists, so that the longer one still fits.
void PlayerWindow::ScaleType() {
    const int rows = static_cast<int>(std::max({next_.rows.size(), party_.rows.size(), kNextShown}));
    // A first guess in proportion to the type, then smaller until the parts as laid out fit.
    QFont probe = font();
    probe.setPixelSize(100);
    const double line = QFontMetricsF(probe).lineSpacing() / 100.0;
    const double perUnit =
        line * (kRoundType + kNowLines * kNowType + kHeadingType + kLegendType + rows * kRowPitch);
    const QMargins margins = layout()->contentsMargins();
    // The margins, the spacing between the window's five parts and the gap above the lists.
    const int fixed = margins.top() + margins.bottom() + 4 * layout()->spacing() + 12;
    double unit = std::max(8.0, std::min(width() / 44.0, (height() - fixed) / perUnit));
    for (;; unit = std::max(8.0, unit - 0.5)) {
        listPixels_ = static_cast<int>(unit);
        rowPitch_ = static_cast<int>(std::ceil(line * unit * kRowPitch));
        Sized(*lblRound_, static_cast<int>(unit * kRoundType), false);
        Sized(*lblNow_, static_cast<int>(unit * kNowType), true);
        lblNow_->setFixedHeight(kNowLines * QFontMetrics(lblNow_->font()).lineSpacing());
        nowHolder_->setFixedHeight(lblNow_->height());
        Sized(*lblNextHeading_, static_cast<int>(unit * kHeadingType), true);
        Sized(*lblPartyHeading_, static_cast<int>(unit * kHeadingType), true);
        Sized(*lblLegend_, static_cast<int>(unit * kLegendType), false);
        const int top =
            std::max(lblRound_->sizeHint().height(),
                     cmdLeaveFullScreen_->isVisibleTo(this) ? cmdLeaveFullScreen_->sizeHint().height() : 0);
        const int needed = fixed + top + lblNow_->height() + lblPartyHeading_->sizeHint().height() +
                           rows * rowPitch_ + lblLegend_->sizeHint().height();
        if (needed <= height()) break;
        if (unit <= 8.0) {
            // Even the smallest type leaves too many rows: they stand closer, all in the window,
            // since a row's labels are never lower than the pitch.
            rowPitch_ = std::max(1, rowPitch_ - (needed - height() + rows - 1) / rows);
            break;
        }
    }
    // The holders take the labels' sizes in the new type.
    roundHolder_->updateGeometry();
    for (List* list : {&next_, &party_}) {
        for (const Row& row : list->rows) {
            for (RowLabel* label : {row.phase, row.name, row.marks, row.condition}) {
                if (label == nullptr) continue;
                Sized(*label, listPixels_, false);
                label->SetPitch(rowPitch_);
            }
        }
        // The widths of the phases and the names in the new type.
        list->widestPhase = -1;
        FitPhases(*list);
        list->grid->invalidate();
    }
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
