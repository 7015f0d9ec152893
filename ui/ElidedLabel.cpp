#include "ui/ElidedLabel.h"

#include "ui/Mirror.h"

#include <QCache>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include <algorithm>
#include <utility>

namespace vesk {

namespace {

// A text as cut and laid out for a width and a font.
struct Laid {
    QString cut;
    QStaticText laid;
};
struct LaidKey {
    QString text;
    int width = 0;
    QFont font;
    bool operator==(const LaidKey&) const = default;
};
size_t qHash(const LaidKey& key, size_t seed) noexcept {
    return qHashMulti(seed, key.text, key.width, key.font);
}

// The texts laid out lately, for every label: after a command the rows of a list mostly show
// texts that a label showed before (a condition going back and forth, names moving up a row),
// and shaping them again is most of what drawing a label costs.
QCache<LaidKey, Laid>& LaidTexts() {
    static QCache<LaidKey, Laid> laid(4096);
    return laid;
}

// A cut text as drawn on a transparent picture, for a font, a colour and a pixel ratio.
struct DrawnKey {
    QString text;
    QFont font;
    QRgb colour = 0;
    qreal ratio = 1;
    bool operator==(const DrawnKey&) const = default;
};
size_t qHash(const DrawnKey& key, size_t seed) noexcept {
    return qHashMulti(seed, key.text, key.font, key.colour);
}

// The texts drawn lately, for every label, by their bytes: drawing a picture costs a fraction of
// drawing its glyphs, and a command that changes the whole table repaints every row.
QCache<DrawnKey, QPixmap>& DrawnTexts() {
    static QCache<DrawnKey, QPixmap> drawn(8 * 1024 * 1024);
    return drawn;
}

// Room around a drawn text for the glyphs and their smoothing that stand out of its box.
int Overhang(const QFont& font) {
    return std::max(2, QFontMetrics(font).height() / 4);
}

// A line to show (the start of a long text) laid out, cut with "…" when wider than width.
Laid Lay(const QString& line, int width, const QFont& font) {
    Laid laid;
    // Most texts fit: laid out once, and cut only when they do not.
    laid.cut = line;
    laid.laid = QStaticText(laid.cut);
    laid.laid.setTextFormat(Qt::PlainText);
    laid.laid.prepare(QTransform(), font);
    if (laid.laid.size().width() > width) {
        laid.cut = QFontMetrics(font).elidedText(laid.cut, Qt::ElideRight, width);
        laid.laid.setText(laid.cut);
        laid.laid.prepare(QTransform(), font);
    }
    return laid;
}

}  // namespace

QString ElidedLabel::ShownText() const {
    const int width = contentsRect().width();
    if (cutWidth_ != width || cutFont_ != font() || cutFrom_ != text()) {
        cutFrom_ = text();
        cutWidth_ = width;
        cutFont_ = font();
        // Only the start of a long text is shown, hashed and laid out.
        LaidKey key{LineToShow(cutFrom_), width, cutFont_};
        const Laid* known = LaidTexts().object(key);
        if (known == nullptr) {
            auto* laid = new Laid(Lay(key.text, width, cutFont_));
            known = laid;
            LaidTexts().insert(std::move(key), laid);
        }
        cut_ = known->cut;
        laid_ = known->laid;
        picture_ = QPixmap();
    }
    return cut_;
}

const QPixmap& ElidedLabel::Picture(const QColor& colour) const {
    const qreal ratio = devicePixelRatioF();
    if (!picture_.isNull() && pictureColour_ == colour.rgba() && picture_.devicePixelRatio() == ratio)
        return picture_;
    DrawnKey key{cut_, cutFont_, colour.rgba(), ratio};
    if (const QPixmap* known = DrawnTexts().object(key)) {
        picture_ = *known;
    } else {
        const int overhang = Overhang(cutFont_);
        const QSize size = laid_.size().toSize().grownBy(QMargins(overhang, overhang, overhang, overhang));
        QPixmap picture(size * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setFont(cutFont_);
        painter.setPen(colour);
        painter.drawStaticText(QPointF(overhang, overhang), laid_);
        painter.end();
        picture_ = picture;
        const qsizetype bytes = qsizetype{picture.width()} * picture.height() * 4;
        if (bytes <= DrawnTexts().maxCost()) DrawnTexts().insert(std::move(key), new QPixmap(picture), bytes);
    }
    pictureColour_ = colour.rgba();
    return picture_;
}

void ElidedLabel::SetTextColour(const QColor& colour) {
    if (colour_ == colour) return;
    colour_ = colour;
    update();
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
    // Asked for no frame, the style draws nothing, with a painter of its own.
    if (frameShape() != QFrame::NoFrame) QFrame::paintEvent(event);
    if (ShownText().isEmpty()) return;
    const QColor colour = !isEnabled()        ? palette().color(QPalette::Disabled, foregroundRole())
                          : colour_.isValid() ? colour_
                                              : palette().color(foregroundRole());
    const QPixmap& picture = Picture(colour);
    const QRect at =
        QStyle::alignedRect(layoutDirection(), alignment(), laid_.size().toSize(), contentsRect());
    const int overhang = Overhang(cutFont_);
    QPainter painter(this);
    painter.drawPixmap(at.topLeft() - QPoint(overhang, overhang), picture);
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
