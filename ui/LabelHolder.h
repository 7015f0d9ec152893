#pragma once

#include <QWidget>

namespace vesk {

// Holds one label where its layout puts the holder, at the holder's size. A label asks the layout
// it stands in to lay the window out again whenever its text changes, even one whose size never
// follows its text (ElidedLabel); the holder has no layout, so that the request goes nowhere. The
// holder takes the label's size policy, size hints and least size.
class LabelHolder final : public QWidget {
public:
    LabelHolder(QWidget& label, QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget& label_;
};

}  // namespace vesk
