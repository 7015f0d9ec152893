#pragma once

#include <QFont>
#include <QLabel>
#include <QStringList>

#include <cstddef>
#include <vector>

namespace vesk {

// A label for a text that must stand whole in the box the layout gives it: wrapped in the largest
// type that fits, from the label's own font down to a share of it, and cut with "…" only where
// even the smallest type does not fit. text() is always the whole text.
class FittingLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // The smallest type, as a share of the label's font.
    void SetSmallestShare(double share);

    // The type and the lines as the label draws them; the last line ends in "…" when cut.
    QFont ShownFont() const;
    QStringList ShownLines() const;

    // The box is the layout's to give: the text never asks for more.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Fit {
        QString text;
        QSize size;
        QFont font;
        QFont shown;
        QStringList lines;
    };
    const Fit& Fitted() const;

    double smallestShare_ = 0.4;
    // The latest fits, the newest first.
    static constexpr std::size_t kKeptFits = 4;
    mutable std::vector<Fit> fits_;
};

}  // namespace vesk
