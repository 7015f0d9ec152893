#pragma once

#include <QWidget>
#include <vector>

class QGridLayout;
class QLabel;
class QPushButton;

namespace vesk {

struct Battle;
struct PlayerView;

// The players' window for a second screen or a projector: the phase and round, who acts in large
// type, who comes next and how hurt everyone looks, in words. It shows only what the players may
// see and has no control but the way out of full screen; closing it leaves the battle alone.
class PlayerWindow final : public QWidget {
    Q_OBJECT
public:
    explicit PlayerWindow(const Battle& battle, QWidget* parent = nullptr);

    // Shows the battle as it is now; events only when the game master shows them to the players.
    void Refresh();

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
    // One column of a list: a label per line, made as the list grows and emptied as it shrinks.
    struct Column {
        QGridLayout* grid = nullptr;
        int column = 0;
        const char* name = "";
        bool elided = false;
        const char* style = "";
        std::vector<QLabel*> labels;
    };

    void Show(const PlayerView& view);
    void ScaleType();
    QLabel& LineOf(Column& column, std::size_t index);
    static void Fill(Column& column, std::size_t index, const QString& text);

    const Battle& battle_;
    QLabel* lblRound_ = nullptr;
    QLabel* lblNow_ = nullptr;
    QLabel* lblNextHeading_ = nullptr;
    QLabel* lblPartyHeading_ = nullptr;
    QLabel* lblLegend_ = nullptr;
    Column nextPhases_;
    Column nextNames_;
    Column nextMarks_;
    Column partyNames_;
    Column partyMarks_;
    Column partyConditions_;
    QPushButton* cmdLeaveFullScreen_ = nullptr;
};

}  // namespace vesk
