#include "ui/ElidedLabel.h"

#include "ui/Mirror.h"

#include <QCache>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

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
    }
    return cut_;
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
    QFrame::paintEvent(event);
    ShownText();
    const QRect room = contentsRect();
    const QSize size = laid_.size().toSize();
    const QRect at = QStyle::alignedRect(layoutDirection(), alignment(), size, room);
    QPainter painter(this);
    painter.setFont(font());
    if (!isEnabled())
        painter.setPen(palette().color(QPalette::Disabled, foregroundRole()));
    else
        painter.setPen(colour_.isValid() ? colour_ : palette().color(foregroundRole()));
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
