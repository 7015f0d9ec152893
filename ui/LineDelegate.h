#pragma once

#include <QCache>
#include <QPixmap>
#include <QStyledItemDelegate>

class QAbstractItemView;

namespace vesk {

// Draws the one-line rows of a list or the cells of a table as the style does, but draws each text
// once: after most commands a view repaints every row it shows (the order of the timeline, the
// highlighted name), and laying out and drawing every text again is most of the cost of a refresh.
// A text too wide for its cell ends in "…", as with the style's own drawing; of a very long text
// only the start is ever measured.
class LineDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    struct Key {
        QString text;
        QSize size;
        size_t font = 0;
        QRgb colour = 0;
        qreal ratio = 1;
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& key, size_t seed) noexcept {
        return qHashMulti(seed, key.text, key.size.width(), key.size.height(), key.font, key.colour);
    }

    // The text in its colour on a transparent picture of the cell's text area.
    QPixmap Drawn(const Key& key, const QFont& font) const;

    mutable QCache<Key, QPixmap> drawn_{16 * 1024 * 1024};
};

// Draws the rows of `view` through a LineDelegate, and leaves out the style's panel of a plain row
// (not selected, not hovered, no background of its own), which has nothing to draw: the style works
// out its frame colours on every call, twice for every cell of a row.
void DrawLines(QAbstractItemView& view);

}  // namespace vesk
