#pragma once

#include <QString>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

namespace vesk {

// The core's UTF-8 text as a QString.
inline QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Up while widgets are brought in line with the core: the change signals they send meanwhile are
// the program's own, and the handlers that forward the person's changes to the core ignore them.
class MirrorGuard {
public:
    explicit operator bool() const { return depth_ > 0; }

    // Holds the guard up for its lifetime; holds nest.
    class [[nodiscard]] Hold {
    public:
        explicit Hold(MirrorGuard& guard) : guard_(guard) { ++guard_.depth_; }
        ~Hold() { --guard_.depth_; }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        MirrorGuard& guard_;
    };
    Hold Raise() { return Hold(*this); }

private:
    int depth_ = 0;
};

// Each writes the widget only when what it shows differs, so that an unchanged box keeps its
// caret and selection and nothing is drawn for nothing.
void ShowText(QLabel& label, const QString& text);
void ShowText(QLineEdit& box, const QString& text);
void ShowText(QPlainTextEdit& box, const QString& text);
// A list of one entry per line: entries renamed in place, or the list filled anew when their
// number changed.
void ShowLines(QListWidget& list, const std::vector<std::string>& lines);
// A drop-down list's entries, filled anew only when they changed.
void ShowItems(QComboBox& combo, const QStringList& items);
// The entry index of a drop-down list; an index without an entry shows none.
void ShowChoice(QComboBox& combo, int index);

}  // namespace vesk
