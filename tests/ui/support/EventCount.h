#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace vesk::test {

// Counts the events of one kind that one widget gets: its paints, or its layouts.
class EventCount final : public QObject {
public:
    EventCount(QWidget& widget, QEvent::Type type) : widget_(widget), type_(type) {
        widget_.installEventFilter(this);
    }
    ~EventCount() override { widget_.removeEventFilter(this); }
    EventCount(const EventCount&) = delete;
    EventCount& operator=(const EventCount&) = delete;

    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &widget_ && event->type() == type_) ++count;
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& widget_;
    QEvent::Type type_;
};

}  // namespace vesk::test
