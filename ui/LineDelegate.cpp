/*
 * Paints one-line view items from cached pictures of their text and leaves other items to the
 * widget's style. DrawLines fits a view with the delegate and with a style that skips plain
 * panels; paint then draws panel, icon, text and focus frame in that order, taking the text from
 * Drawn, which renders it on the first request and looks it up in the cache afterwards.
 */
#include "ui/LineDelegate.h"

#include "ui/Mirror.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyle>

namespace vesk {

namespace {

// The application's style, but a plain row's panel and its cells' panels are left undrawn.
class PlainRowsStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        // One element is the row's panel, the other a cell's. An option that is not an item option
        // fails the cast and is drawn as usual.
        if (element == PE_PanelItemViewRow || element == PE_PanelItemViewItem) {
            const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option);
            if (item != nullptr && !(item->state & (State_Selected | State_MouseOver)) &&
                !(item->features & QStyleOptionViewItem::Alternate) &&
                item->backgroundBrush.style() == Qt::NoBrush)
                return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

}  // namespace

void DrawLines(QAbstractItemView& view) {
    // Neither setItemDelegate nor setStyle takes ownership, so the view is made the parent of both
    // objects and deletes them with itself.
    view.setItemDelegate(new LineDelegate(&view));
    auto* style = new PlainRowsStyle;
    style->setParent(&view);
    view.setStyle(style);
}

QPixmap LineDelegate::Drawn(const Key& key, const QFont& font) const {
    if (const QPixmap* found = drawn_.object(key)) return *found;
    // The picture is made in device pixels and then told its ratio, so the drawing below stays in
    // logical units: a 100 by 20 area at ratio 1.5 gives 150 by 30 pixels.
    QPixmap picture(key.size * key.ratio);
    picture.setDevicePixelRatio(key.ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(key.colour));
    painter.drawText(
        QRect(QPoint(0, 0), key.size), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        painter.fontMetrics().elidedText(LineToShow(key.text), Qt::ElideRight, key.size.width()));
    // Ended before the copies are taken: QPixmap makes a deep copy of a picture still being
    // painted on, but shares the data of a finished one.
    painter.end();
    // The cost is four bytes a pixel, 18000 for 150 by 30. QCache deletes an object dearer than
    // its whole limit at once, so such a picture is returned without being kept.
    const qsizetype bytes = qsizetype{picture.width()} * picture.height() * 4;
    if (bytes <= drawn_.maxCost()) drawn_.insert(key, new QPixmap(picture), bytes);
    return picture;
}

void LineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // What is not one line of text beside an icon at its left is left to the style.
    const bool oneLine =
        !opt.text.contains('\n') && !(opt.features & QStyleOptionViewItem::HasCheckIndicator) &&
        (opt.displayAlignment & Qt::AlignHorizontal_Mask) == Qt::AlignLeft &&
        opt.decorationPosition == QStyleOptionViewItem::Left && opt.direction == Qt::LeftToRight;
    if (!oneLine) {
        opt.text = LineToShow(opt.text);
        const QWidget* widget = opt.widget;
        (widget != nullptr ? widget->style() : QApplication::style())
            ->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        return;
    }
    const QWidget* widget = opt.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    // The room the style gives a text beside its icon (QCommonStyle's item layout).
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
    QRect text = opt.rect;
    if (opt.features & QStyleOptionViewItem::HasDecoration) {
        const QSize size = opt.decorationSize;
        // With a cell at 0, 0 and 20 high, a 16 by 16 icon and a margin of 3, the icon starts at
        // 3, 2 and ends at pixel 18; the text area then starts at 18 + 1 + 3 = 22, and at 25 once
        // the adjust below adds its margin.
        const QRect icon(opt.rect.left() + margin, opt.rect.top() + (opt.rect.height() - size.height()) / 2,
                         size.width(), size.height());
        const QIcon::Mode mode = !(opt.state & QStyle::State_Enabled)   ? QIcon::Disabled
                                 : (opt.state & QStyle::State_Selected) ? QIcon::Selected
                                                                        : QIcon::Normal;
        opt.icon.paint(painter, icon, opt.decorationAlignment, mode, QIcon::Off);
        text.setLeft(icon.right() + 1 + margin);
    }
    text.adjust(margin, 0, -margin, 0);
    if (!opt.text.isEmpty() && text.width() > 0) {
        QPalette::ColorGroup group =
            opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        // Disabled wins over inactive: only an enabled item can take the inactive colours.
        if (group == QPalette::Normal && !(opt.state & QStyle::State_Active)) group = QPalette::Inactive;
        const QColor colour = opt.palette.color(
            group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text);
        // The colour and the pixel ratio are part of the key, so a selected row's other text
        // colour or a screen of another scale gets a picture of its own.
        const Key key{opt.text, text.size(), qHash(opt.font), colour.rgba(),
                      painter->device()->devicePixelRatioF()};
        painter->drawPixmap(text.topLeft(), Drawn(key, opt.font));
    }
    if (opt.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(opt);
        focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &opt, widget);
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        focus.backgroundColor =
            opt.palette.color(opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled,
                              opt.state & QStyle::State_Selected ? QPalette::Highlight : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
}

QSize LineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // A size given by the model wins and spares the measuring.
    if (const QVariant hint = index.data(Qt::SizeHintRole); hint.isValid()) return hint.toSize();
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    opt.text = LineToShow(opt.text);
    const QWidget* widget = opt.widget;
    return (widget != nullptr ? widget->style() : QApplication::style())
        ->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), widget);
}

}  // namespace vesk
