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

// What a one-line widget (a label, a list row, a cell, a list box entry) shows of a text: its
// start, with "…" where it goes on. No screen holds more on one line, and a text of a megabyte is
// then never converted or measured whole.
QString LineToShow(const std::string& text);
QString LineToShow(const QString& text);
// What a tooltip or a message shows of a text: enough to read any name whole.
QString ToolTipToShow(const std::string& text);
QString ToolTipToShow(const QString& text);

// What an editor's box shows of a record's text, and whether that is all of it. A box holds what
// it lays out within a refresh; a longer text is shown cut, with "…" where it was cut, and the
// box takes no typing (the record keeps the whole text).
struct BoxText {
    QString text;
    bool whole = true;
};
// The one-line boxes: the name and the attacks.
BoxText LineBoxText(const std::string& text);
// The notes: a bounded length, and no paragraph longer than a box lays out at once.
BoxText NotesBoxText(const std::string& text);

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
// caret and selection and nothing is drawn for nothing. A label's new text takes along a tooltip
// that shows its old one.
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
