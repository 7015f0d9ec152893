/*
 * Marks a list item as hidden or plain and supplies the mark's icon and text. Icon and text are
 * each built once, on first use, and handed out by reference; the text also serves as the record
 * of the item's present state, so no separate flag is kept.
 */
#include "ui/HiddenMark.h"

#include <QIcon>
#include <QListWidgetItem>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace vesk {

namespace {

QIcon CrossedOutEye() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 2.5));
    QPainterPath eye;
    eye.moveTo(3, 16);
    eye.quadTo(16, 3, 29, 16);
    eye.quadTo(16, 29, 3, 16);
    painter.drawPath(eye);
    painter.setBrush(QColor(0x40, 0x40, 0x40));
    painter.drawEllipse(QPointF(16, 16), 4, 4);
    painter.setPen(QPen(QColor(0xC0, 0x00, 0x00), 3.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(5, 27), QPointF(27, 5));
    return QIcon(pixmap);
}

}  // namespace

const QIcon& HiddenMarkIcon() {
    static const QIcon eye = CrossedOutEye();
    return eye;
}

const QString& HiddenMarkTip() {
    static const QString tip = QStringLiteral("Hidden from players");
    return tip;
}

void ShowHiddenMark(QListWidgetItem& item, bool hidden) {
    // Refreshed after every command: touch the item only where the mark changes.
    const QString tip = hidden ? item.text() + "\n" + HiddenMarkTip() : item.text();
    if (item.toolTip() != tip) item.setToolTip(tip);
    // The accessible description tells which state the item shows: a fresh item has none, so
    // hidden = false returns here. The tooltip is handled before this because a renamed item needs
    // it even when the mark stays.
    if ((item.data(Qt::AccessibleDescriptionRole).toString() == HiddenMarkTip()) == hidden) return;
    item.setIcon(hidden ? HiddenMarkIcon() : QIcon());
    item.setData(Qt::AccessibleDescriptionRole, hidden ? HiddenMarkTip() : QString());
    QFont font = item.font();
    font.setItalic(hidden);
    item.setFont(font);
}

}  // namespace vesk
