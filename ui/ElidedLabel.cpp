#include "ui/ElidedLabel.h"

#include "ui/Mirror.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace vesk {

QString ElidedLabel::ShownText() const {
    const int width = contentsRect().width();
    if (cutWidth_ != width || cutFont_ != font() || cutFrom_ != text()) {
        cutFrom_ = text();
        cutWidth_ = width;
        cutFont_ = font();
        // Most texts fit: laid out once, and cut only when they do not.
        cut_ = LineToShow(cutFrom_);
        laid_ = QStaticText(cut_);
        laid_.setTextFormat(Qt::PlainText);
        laid_.prepare(QTransform(), cutFont_);
        if (laid_.size().width() > width) {
            cut_ = fontMetrics().elidedText(cut_, Qt::ElideRight, width);
            laid_.setText(cut_);
            laid_.prepare(QTransform(), cutFont_);
        }
    }
    return cut_;
}

QSize ElidedLabel::sizeHint() const {
    const QMargins margins = contentsMargins();
    return {fontMetrics().horizontalAdvance(QChar(0x2026)) + margins.left() + margins.right(),
            fontMetrics().height() + margins.top() + margins.bottom()};
}

QSize ElidedLabel::minimumSizeHint() const {
    return sizeHint();
}

void ElidedLabel::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    ShownText();
    const QRect room = contentsRect();
    const QSize size = laid_.size().toSize();
    const QRect at = QStyle::alignedRect(layoutDirection(), alignment(), size, room);
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(isEnabled() ? palette().color(foregroundRole())
                               : palette().color(QPalette::Disabled, foregroundRole()));
    painter.drawStaticText(at.topLeft(), laid_);
}

bool ElidedLabel::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        // Only a cut text needs its whole self beside it.
        if (ShownText() != text()) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), ToolTipToShow(text()), this);
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QLabel::event(event);
}

}  // namespace vesk
