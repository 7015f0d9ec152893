#pragma once

#include <QColor>
#include <QLabel>
#include <QPixmap>
#include <QStaticText>

namespace vesk {

// A one-line label for texts of any length (names, event texts, status lines): a text wider than
// the label is cut with "…", and hovering shows the whole text. text() is always the whole text.
// Its size never follows its text, so that a new text asks for no new layout of the window: it
// takes the width its layout gives it and the height of one line.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // The text as the label shows it.
    QString ShownText() const;
    // The colour of the text, for a label whose colour follows what it shows: cheaper to change
    // than the palette, which is handed to the label's children and announced to it each time.
    // An invalid colour is the palette's.
    void SetTextColour(const QColor& colour);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The shown text drawn in `colour`, from the pictures every label shares.
    const QPixmap& Picture(const QColor& colour) const;

    // The text as last cut for the width and font it was cut for, laid out for drawing.
    mutable QString cutFrom_;
    mutable int cutWidth_ = -1;
    mutable QFont cutFont_;
    mutable QString cut_;
    mutable QStaticText laid_;
    // The cut text as last drawn, with the colour and pixel ratio it was drawn for.
    mutable QPixmap picture_;
    mutable QRgb pictureColour_ = 0;
    QColor colour_;
};

}  // namespace vesk
