/*
 * The constructor takes the label as a child and copies its policy and least size once, while size
 * hints are asked of the label at each call.
 */
#include "ui/LabelHolder.h"

namespace vesk {

LabelHolder::LabelHolder(QWidget& label, QWidget* parent) : QWidget(parent), label_(label) {
    label.setParent(this);
    setSizePolicy(label.sizePolicy());
    setMinimumSize(label.minimumSize());
}

QSize LabelHolder::sizeHint() const {
    return label_.sizeHint();
}

QSize LabelHolder::minimumSizeHint() const {
    return label_.minimumSizeHint();
}

void LabelHolder::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    label_.setGeometry(rect());
}

}  // namespace vesk
