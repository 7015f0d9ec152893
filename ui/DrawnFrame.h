#pragma once

#include <QGroupBox>
#include <QPixmap>

namespace vesk {

// A frame with a caption (a QGroupBox) that keeps a picture of its border and caption and draws
// from it. A widget inside that does not fill its own rectangle (a box, a label) has the frame
// repainted beneath it whenever it changes, and the style lays out the caption and stretches the
// border's picture anew for every such paint; the picture is drawn again only when the frame's
// size, caption, state, font or palette changed.
class DrawnFrame : public QGroupBox {
    Q_OBJECT
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Drawn {
        QSize size;
        QString caption;
        int state = 0;
        qint64 palette = 0;
        QFont font;
        qreal ratio = 0;
        bool operator==(const Drawn&) const = default;
    };
    Drawn drawn_;
    QPixmap picture_;
};

}  // namespace vesk
