#pragma once

#include "engine/TimelineLines.h"
#include "ui/DrawnFrame.h"

#include <QAbstractTableModel>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class QTreeView;

namespace vesk {

struct Battle;

// The lines of the timeline as a table of phase, what comes and its marks.
class TimelineModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Takes the new lines, telling the view only about the rows that changed; lines is left
    // holding the old ones, whose strings the next fill reuses.
    void SetLines(std::vector<TimelineLine>& lines);
    const std::vector<TimelineLine>& Lines() const { return lines_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<TimelineLine> lines_;
};

// The frame "Timeline" beside the editor: who comes when, by the clock's own order, with the next
// upkeep's preview under its line. A double-click on a combatant chooses it; a click on the
// upkeep opens or closes its preview.
class TimelinePanel final : public DrawnFrame {
    Q_OBJECT
public:
    explicit TimelinePanel(const Battle& battle, QWidget* parent = nullptr);

    // Shows the battle as it is now.
    void Refresh();
    // The same, from the timeline as the clock will walk it now.
    void Refresh(const Timeline& timeline);
    bool PreviewOpen() const { return previewOpen_; }

signals:
    void combatantChosen(int row);

private:
    enum class Trigger { Click, DoubleClick, Enter };
    void Activate(const QModelIndex& index, Trigger trigger);
    void FitPhaseColumn();
    void FitMarksColumn();
    int MarksWidth(const std::string& marks);

    const Battle& battle_;
    TimelineModel* model_ = nullptr;
    QTreeView* view_ = nullptr;
    bool previewOpen_ = false;
    std::vector<TimelineLine> next_;
    // The phase text the phase column was last made wide enough for.
    std::optional<std::string> fittedPhase_;
    std::unordered_map<std::string, int> marksWidths_;
};

}  // namespace vesk
