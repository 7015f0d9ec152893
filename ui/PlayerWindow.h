#pragma once

#include <QWidget>
#include <vector>

class QGridLayout;
class QLabel;
class QPushButton;

namespace vesk {

class FittingLabel;
class LabelHolder;
class RowLabel;
class RowPane;
class RowSlot;
struct Battle;
struct PlayerLine;
struct PlayerView;
struct Timeline;

// The players' window for a second screen or a projector: the phase and round, who acts in large
// type, who comes next and how hurt everyone looks, in words. It shows only what the players may
// see and has no control but the way out of full screen; closing it leaves the battle alone.
class PlayerWindow final : public QWidget {
    Q_OBJECT
public:
    explicit PlayerWindow(const Battle& battle, QWidget* parent = nullptr);

    // Shows the battle as it is now; events only when the game master shows them to the players.
    void Refresh();
    // The same, from the timeline as the clock will walk it now.
    void Refresh(const Timeline& timeline);

    void ToggleFullScreen();

signals:
    // The window is about to go: its place and size are worth keeping.
    void closing();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // One line of a list: its phase (of what comes next), the name with its marks right after it,
    // and the condition (of a combatant).
    struct Row {
        RowSlot* phaseSlot = nullptr;  // where the layout puts the phase
        RowSlot* nameSlot = nullptr;   // and the name with its marks
        RowLabel* phase = nullptr;
        RowLabel* name = nullptr;
        RowLabel* marks = nullptr;
        RowLabel* condition = nullptr;
    };
    // A list of rows, made as the list grows and emptied as it shrinks.
    struct List {
        QGridLayout* grid = nullptr;
        const char* phaseName = nullptr;  // without one the list shows no phases
        const char* nameName = "";
        const char* marksName = "";
        const char* conditionName = nullptr;  // without one the list shows no conditions
        std::vector<Row> rows;
        int widestPhase = 0;        // the width of the phase column
        RowPane* phases = nullptr;  // where the phases stand
        RowPane* names = nullptr;   // and the names with their marks
    };

    void Show(const PlayerView& view);
    void ShowList(List& list, const std::vector<PlayerLine>& lines);
    Row& RowOf(List& list, std::size_t index);
    void FitPhases(List& list);
    void ScaleType();

    const Battle& battle_;
    QLabel* lblRound_ = nullptr;
    FittingLabel* lblNow_ = nullptr;
    LabelHolder* roundHolder_ = nullptr;
    LabelHolder* nowHolder_ = nullptr;
    QLabel* lblNextHeading_ = nullptr;
    QLabel* lblPartyHeading_ = nullptr;
    QLabel* lblLegend_ = nullptr;
    List next_;
    List party_;
    QPushButton* cmdLeaveFullScreen_ = nullptr;
    int rowPitch_ = 0;
    int listPixels_ = 0;
};

}  // namespace vesk
