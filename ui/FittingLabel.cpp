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

// The text wrapped at width in font: at word boundaries, inside a word too long for a line.
QStringList Wrapped(const QString& text, const QFont& font, int width) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines;
}

}  // namespace

void FittingLabel::SetSmallestShare(double share) {
    smallestShare_ = std::clamp(share, 0.05, 1.0);
    fit_ = {};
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
    if (fit_.valid && fit_.text == text() && fit_.size == size && fit_.font == font()) return fit_;
    fit_ = {true, text(), size, font(), font(), {}};
    const int width = std::max(1, size.width());
    const double largest = font().pixelSize() > 0 ? font().pixelSize() : QFontInfo(font()).pixelSize();
    const double smallest = std::max(6.0, largest * smallestShare_);
    for (double pixels = largest;; pixels = std::max(smallest, pixels * kStep)) {
        fit_.shown.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
        fit_.lines = Wrapped(text(), fit_.shown, width);
        const int spacing = QFontMetrics(fit_.shown).lineSpacing();
        if (static_cast<long long>(fit_.lines.size()) * spacing <= size.height()) return fit_;
        if (pixels <= smallest) {
            // Even the smallest type is too large: as many lines as there is room for, the last cut.
            const auto room = static_cast<qsizetype>(std::max(1, size.height() / std::max(1, spacing)));
            if (fit_.lines.size() > room) {
                QString rest = fit_.lines.mid(room - 1).join(QString());
                fit_.lines = fit_.lines.mid(0, room - 1);
                fit_.lines << QFontMetrics(fit_.shown).elidedText(rest, Qt::ElideRight, width);
            }
            return fit_;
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
