/*
 * Turns the battle's timeline into table rows and answers clicks and keys on them. Refresh fills
 * next_ with lines, swaps them into the model, marks the rows that span the columns and then fits
 * the column widths. Clicks, double-clicks and Enter meet in Activate, which either toggles the
 * upkeep preview and refreshes, or emits combatantChosen. A row number in the view is the index of
 * a line in the model, so the two must change together.
 */
#include "ui/TimelinePanel.h"

#include "engine/Battle.h"
#include "engine/Timeline.h"
#include "engine/UpkeepPreview.h"
#include "ui/DialogSupport.h"
#include "ui/HiddenMark.h"
#include "ui/LineDelegate.h"
#include "ui/Mirror.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPalette>
#include <QScrollBar>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

namespace vesk {

namespace {

// The values are the model's column numbers, in the order shown, and kColumns is their count; a
// new column goes before it.
enum Column { kPhase, kWhat, kMarks, kColumns };

// Enter chooses, as a double-click does; a new width shares the columns out again.
class TimelineView final : public QTreeView {
public:
    using QTreeView::QTreeView;
    std::function<void(const QModelIndex&)> onEnter;
    std::function<void()> onResize;

protected:
    // The key is not passed on once onEnter has it. With no current row the index is invalid, and
    // Activate ignores it.
    void keyPressEvent(QKeyEvent* event) override {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && onEnter) {
            onEnter(currentIndex());
            return;
        }
        QTreeView::keyPressEvent(event);
    }
    // The base class goes first, so the view has done its own resizing before the callback
    // measures it. The callback is empty until the panel's constructor sets it.
    void resizeEvent(QResizeEvent* event) override {
        QTreeView::resizeEvent(event);
        if (onResize) onResize();
    }
};

// The marks take at most this share of the room beside the phases; the rest is for what comes.
constexpr double kMarksShare = 0.45;

}  // namespace

// With the same number of lines, one range from the first to the last difference is announced: if
// rows 3 and 7 of 10 differ, rows 3 to 7 are redrawn. A different number resets the model, which
// also drops the view's selection and its spanned rows.
void TimelineModel::SetLines(std::vector<TimelineLine>& lines) {
    if (lines.size() != lines_.size()) {
        beginResetModel();
        // The swap has to stand between the begin and end calls, as views may not read the rows
        // while they change.
        lines_.swap(lines);
        endResetModel();
        return;
    }
    int first = -1;
    int last = -1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == lines_[i]) continue;
        if (first < 0) first = static_cast<int>(i);
        last = static_cast<int>(i);
    }
    // Swapped before the signal, because a view may ask data() for the new texts while the signal
    // is being handled.
    lines_.swap(lines);
    if (first >= 0) emit dataChanged(index(first, 0), index(last, kColumns - 1));
}

// The table is flat: a valid parent is a row, and rows have no children. Without this the tree
// view would find the whole table again under each line.
int TimelineModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

int TimelineModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant TimelineModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const TimelineLine& line = lines_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            switch (index.column()) {
                case kPhase:
                    // A preview's line spans the row from the first column, indented under its upkeep.
                    if (line.kind == TimelineLineKind::Forecast) return "    " + LineToShow(line.what);
                    return LineToShow(line.phase);
                case kWhat:
                    return line.kind == TimelineLineKind::Forecast ? QString() : LineToShow(line.what);
                default:
                    return LineToShow(line.marks);
            }
        case Qt::ToolTipRole:
            // Tested before the empty tooltip, so a hidden line explains its mark even when it has
            // no tooltip of its own.
            if (line.hidden) return ToolTipToShow(line.tooltip) + "\n" + HiddenMarkTip();
            return line.tooltip.empty() ? QVariant() : ToolTipToShow(line.tooltip);
        case Qt::FontRole: {
            QFont font = QApplication::font();
            font.setBold(line.current || line.kind == TimelineLineKind::OutHeading);
            font.setItalic(line.kind == TimelineLineKind::Forecast || line.hidden);
            return font;
        }
        case Qt::ForegroundRole:
            // The order decides: a line of kind Out or OutHeading is greyed before the test for
            // upkeep can make it blue.
            if (line.kind == TimelineLineKind::Out || line.kind == TimelineLineKind::OutHeading)
                return QApplication::palette().color(QPalette::Disabled, QPalette::Text);
            if (line.upkeep || line.kind == TimelineLineKind::Forecast) return QColor(0, 0, 192);
            return {};
        case Qt::BackgroundRole:
            if (line.current) return QApplication::palette().color(QPalette::AlternateBase).darker(110);
            return {};
        case Qt::DecorationRole:
            // The single icon goes to the middle column, and upkeep wins over hidden when a line
            // is both.
            if (index.column() != kWhat) return {};
            if (line.upkeep)
                return QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
            if (line.hidden) return HiddenMarkIcon();
            return {};
        default:
            return {};
    }
}

QVariant TimelineModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
        case kPhase:
            return QStringLiteral("Phase");
        case kWhat:
            return QStringLiteral("Comes");
        default:
            return QStringLiteral("Marks");
    }
}

TimelinePanel::TimelinePanel(const Battle& battle, QWidget* parent)
    : DrawnFrame(QStringLiteral("Timeline"), parent), battle_(battle) {
    setObjectName("fraTimeline");
    model_ = new TimelineModel(this);
    auto* view = new TimelineView(this);
    view_ = view;
    view_->setObjectName("lisTimeline");
    view_->setModel(model_);
    DrawLines(*view_);
    view_->setRootIsDecorated(false);
    view_->setUniformRowHeights(true);
    view_->setItemsExpandable(false);
    view_->setAllColumnsShowFocus(true);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Wide enough for a phase, a new combatant's name and a mark or two side by side, so that the
    // window still fits a full-HD screen at 150%; longer texts are elided and whole in the tooltips.
    const QFontMetrics metrics = view_->fontMetrics();
    // Two digits' width serves as the space around a text, here and in both fitting functions.
    const int gap = metrics.horizontalAdvance(QStringLiteral("00"));
    const int phase = metrics.horizontalAdvance(QStringLiteral("0000")) + gap;
    const int what = metrics.horizontalAdvance(QStringLiteral("Unnamed Combatant 10")) + gap;
    const int marks = metrics.horizontalAdvance(QStringLiteral("stunned, must parry")) + gap;
    // The phases and the marks as wide as their widest text, what comes in all the rest: the
    // columns always fill the view, so that it never scrolls sideways.
    QHeaderView& header = *view_->header();
    // A tree view's header stretches its last section by default, which would give the spare room
    // to the marks instead of the middle column.
    header.setStretchLastSection(false);
    header.setSectionResizeMode(kPhase, QHeaderView::Fixed);
    header.setSectionResizeMode(kWhat, QHeaderView::Stretch);
    header.setSectionResizeMode(kMarks, QHeaderView::Fixed);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setMinimumWidth(phase + what + marks + view_->verticalScrollBar()->sizeHint().width() +
                           2 * view_->frameWidth());
    // A double-click is preceded by the click of its first press, so Activate is told which of the
    // two it was.
    connect(view_, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { Activate(index, Trigger::Click); });
    connect(view_, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { Activate(index, Trigger::DoubleClick); });
    view->onEnter = [this](const QModelIndex& index) { Activate(index, Trigger::Enter); };
    view->onResize = [this] { FitMarksColumn(); };
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_);
    BoldCaption(*this);
}

void TimelinePanel::Refresh() {
    Refresh(ComputeTimeline(battle_));
}

// After SetLines, next_ holds the previous lines, so the rows must be read from the model and not
// from next_.
void TimelinePanel::Refresh(const Timeline& timeline) {
    FillTimelineLines(next_, battle_, timeline, PreviewUpkeep(battle_), previewOpen_);
    model_->SetLines(next_);
    const std::vector<TimelineLine>& lines = model_->Lines();
    for (std::size_t row = 0; row < lines.size(); ++row) {
        const bool spanned = lines[row].kind == TimelineLineKind::Forecast;
        // Spans belong to the view, not the model: a reset clears them, and after a change in
        // place they may sit on the wrong row. Each row is compared, and only a wrong one is set.
        if (view_->isFirstColumnSpanned(static_cast<int>(row), {}) != spanned)
            view_->setFirstColumnSpanned(static_cast<int>(row), {}, spanned);
    }
    // The phases go first, since FitMarksColumn subtracts their column's width from the room it
    // shares out.
    FitPhaseColumn();
    FitMarksColumn();
}

void TimelinePanel::FitPhaseColumn() {
    // The view's own fitting to contents measures every line after every change; the widest
    // phase (the most characters) is measured here only when it changes.
    const std::string* widest = nullptr;
    // On a tie in length the first phase is kept, as only a longer one replaces it.
    for (const TimelineLine& line : model_->Lines())
        if (widest == nullptr || line.phase.size() > widest->size()) widest = &line.phase;
    const std::string text = widest != nullptr ? *widest : std::string();
    // fittedPhase_ is empty before the first fitting, so even an empty text is fitted once.
    if (fittedPhase_ && text == *fittedPhase_) return;
    fittedPhase_ = text;
    const QFontMetrics metrics = view_->fontMetrics();
    const int width = metrics.horizontalAdvance(Q(text) + QStringLiteral("00"));
    // The header's own hint is the lower limit, so the caption fits above short phases.
    view_->header()->resizeSection(kPhase, std::max(width, view_->header()->sectionSizeHint(kPhase)));
}

int TimelinePanel::MarksWidth(const std::string& marks) {
    // Few different marks come up in a battle; each is measured once.
    if (marksWidths_.size() > 256) marksWidths_.clear();
    // A new text enters with width 0 and is measured at once, while a known one keeps its stored
    // width; either way there is one lookup.
    const auto [known, added] = marksWidths_.try_emplace(marks, 0);
    if (added) known->second = view_->fontMetrics().horizontalAdvance(Q(marks));
    return known->second;
}

// Runs after a refresh and after a resize, as both the marks and the room can change. With a
// viewport of 400 and phases of 50, the room is 350 and the limit 157: marks needing 134 with
// their gap get 134, and marks needing 214 get 157.
void TimelinePanel::FitMarksColumn() {
    int widest = 0;
    for (const TimelineLine& line : model_->Lines())
        if (!line.marks.empty()) widest = std::max(widest, MarksWidth(line.marks));
    QHeaderView& header = *view_->header();
    const int gap = view_->fontMetrics().horizontalAdvance(QStringLiteral("00"));
    const int room = view_->viewport()->width() - header.sectionSize(kPhase);
    const int most = static_cast<int>(room * kMarksShare);
    // The header's hint is applied last, so it wins over the limit when the view is very narrow.
    const int width = std::max(header.sectionSizeHint(kMarks), std::min(widest + gap, most));
    // An unchanged width is left alone, which spares the header a needless new layout.
    if (header.sectionSize(kMarks) != width) header.resizeSection(kMarks, width);
}

// An upkeep line toggles on a click or Enter. A double-click must not toggle it too, or it would
// undo what its own first click did. Choosing a combatant takes a double-click or Enter, and a
// line whose combatant is 0 or less chooses nobody.
void TimelinePanel::Activate(const QModelIndex& index, Trigger trigger) {
    if (!index.isValid()) return;
    const TimelineLine& line = model_->Lines()[static_cast<std::size_t>(index.row())];
    if (line.upkeep && trigger != Trigger::DoubleClick) {
        previewOpen_ = !previewOpen_;
        // Refresh swaps the model's lines, so line no longer refers to the row shown and must not
        // be used after this call.
        Refresh();
    } else if (line.combatant > 0 && trigger != Trigger::Click) {
        emit combatantChosen(line.combatant);
    }
}

}  // namespace vesk
