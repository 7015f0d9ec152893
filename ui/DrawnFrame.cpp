/*
 * Paints a group box from a stored pixmap. Each paint compares what the look depends on with what
 * the pixmap was drawn from, redraws it on a difference, and copies the exposed rectangles.
 */
#include "ui/DrawnFrame.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

namespace vesk {

void DrawnFrame::paintEvent(QPaintEvent* event) {
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const qreal ratio = devicePixelRatioF();
    const Drawn now{size(), option.text, static_cast<int>(option.state), option.palette.cacheKey(),
                    font(), ratio};
    if (!(now == drawn_)) {
        picture_ = QPixmap(size() * ratio);
        picture_.setDevicePixelRatio(ratio);
        picture_.fill(Qt::transparent);
        QStylePainter painter(&picture_, this);
        // What a painter on the frame itself would start with.
        painter.setFont(font());
        painter.setPen(palette().color(foregroundRole()));
        painter.setBackground(palette().brush(backgroundRole()));
        painter.drawComplexControl(QStyle::CC_GroupBox, option);
        drawn_ = now;
    }
    QPainter painter(this);
    // Source rectangles count the pixmap's own pixels: at a ratio of 1.5, a part at x 10 and 20
    // wide is read from x 15, 30 wide.
    for (const QRect& part : event->region())
        painter.drawPixmap(
            part, picture_,
            QRectF(part.x() * ratio, part.y() * ratio, part.width() * ratio, part.height() * ratio));
}

}  // namespace vesk
