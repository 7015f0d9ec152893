#include "ui/FittingLabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace vesk {

namespace {

// Steps down from one type size to the next that is tried.
constexpr double kStep = 0.92;

// The text wrapped at width in font, at word boundaries and inside a word too long for a line, as far
// as `most` lines: no more than that is ever shown.
QStringList Wrapped(const QString& text, const QFont& font, int width, int most) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid() && lines.size() < most;
         line = layout.createLine()) {
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines;
}

// The first lines of the text wrapped at width in font: all of them when they are at most `room`,
// else room + 1 of them. Only a start of the text that fills that many lines is laid out (a
// layout shapes all the text it is given), taken longer while it falls short.
QStringList WrappedStart(const QString& text, const QFont& font, int width, int room) {
    const int narrow = std::max(1, QFontMetrics(font).averageCharWidth() / 2);
    qsizetype take = static_cast<qsizetype>(room + 1) * (width / narrow + 1);
    for (;;) {
        if (take >= text.size()) return Wrapped(text, font, width, room + 1);
        // Lines wrap from the start: those of a start that overflow the room are the text's own.
        QStringList lines = Wrapped(text.left(take), font, width, room + 2);
        if (lines.size() > room + 1) {
            lines.removeLast();
            return lines;
        }
        take *= 2;
    }
}

}  // namespace

void FittingLabel::SetSmallestShare(double share) {
    smallestShare_ = std::clamp(share, 0.05, 1.0);
    fits_.clear();
    update();
}

QFont FittingLabel::ShownFont() const {
    return Fitted().shown;
}

QStringList FittingLabel::ShownLines() const {
    return Fitted().lines;
}

QSize FittingLabel::sizeHint() const {
    return {0, 0};
}

QSize FittingLabel::minimumSizeHint() const {
    return {0, 0};
}

const FittingLabel::Fit& FittingLabel::Fitted() const {
    const QSize size = contentsRect().size();
    const auto same = [&](const Fit& fit) {
        return fit.size == size && fit.font == font() && fit.text == text();
    };
    // Who acts changes back and forth (a name, the upkeep, the next name): each fit is kept a while.
    const auto kept = std::find_if(fits_.begin(), fits_.end(), same);
    if (kept != fits_.end()) {
        std::rotate(fits_.begin(), kept, kept + 1);
        return fits_.front();
    }
    if (fits_.size() == kKeptFits) fits_.pop_back();
    fits_.insert(fits_.begin(), Fit{text(), size, font(), font(), {}});
    Fit& fit = fits_.front();
    const int width = std::max(1, size.width());
    const double largest = font().pixelSize() > 0 ? font().pixelSize() : QFontInfo(font()).pixelSize();
    const double smallest = std::max(6.0, largest * smallestShare_);
    for (double pixels = largest;; pixels = std::max(smallest, pixels * kStep)) {
        fit.shown.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
        const int spacing = std::max(1, QFontMetrics(fit.shown).lineSpacing());
        const int fitting = size.height() / spacing;
        // At least one line, cut when even that does not fit.
        const int room = std::max(1, fitting);
        fit.lines = WrappedStart(text(), fit.shown, width, room);
        if (fit.lines.size() <= fitting) return fit;
        if (pixels <= smallest) {
            // Even the smallest type is too large: as many lines as there is room for, the last cut.
            if (fit.lines.size() > room) {
                QString rest = fit.lines.mid(room - 1).join(QString());
                fit.lines = fit.lines.mid(0, room - 1);
                fit.lines << QFontMetrics(fit.shown).elidedText(rest, Qt::ElideRight, width);
            }
            return fit;
        }
    }
}

void FittingLabel::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    const Fit& fit = Fitted();
    QPainter painter(this);
    painter.setFont(fit.shown);
    painter.setPen(palette().color(foregroundRole()));
    const QFontMetrics metrics(fit.shown);
    const QRect box = contentsRect();
    int y = box.top();
    for (const QString& line : fit.lines) {
        painter.drawText(QRect(box.left(), y, box.width(), metrics.lineSpacing()),
                         Qt::AlignLeft | Qt::AlignTop, line);
        y += metrics.lineSpacing();
    }
}

}  // namespace vesk
