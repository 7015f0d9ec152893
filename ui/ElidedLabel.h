#pragma once

#include <QLabel>

namespace vesk {

// A one-line label for texts of any length (names, event texts, status lines): a text wider than
// the label is cut with "…", and hovering shows the whole text. text() is always the whole text.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // The text as the label shows it.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
};

}  // namespace vesk
