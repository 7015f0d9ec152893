#include "ui/Mirror.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextDocument>

namespace vesk {

void ShowText(QLabel& label, const QString& text) {
    if (label.text() != text) label.setText(text);
}

void ShowText(QLineEdit& box, const QString& text) {
    if (box.text() != text) box.setText(text);
}

void ShowText(QPlainTextEdit& box, const QString& text) {
    if (box.toPlainText() == text) return;
    // Through the document, which also forgets the box's undo and starts the text at its top: the
    // box's own setPlainText lays the text out a second time to show the cursor.
    box.document()->setPlainText(text);
}

void ShowLines(QListWidget& list, const std::vector<std::string>& lines) {
    // A line too long for the list ends in "…"; its tooltip shows it whole.
    if (list.count() != static_cast<int>(lines.size())) {
        list.clear();
        for (const std::string& line : lines) {
            list.addItem(Q(line));
            list.item(list.count() - 1)->setToolTip(Q(line));
        }
        return;
    }
    for (int i = 0; i < list.count(); ++i) {
        const QString text = Q(lines[static_cast<std::size_t>(i)]);
        if (list.item(i)->text() == text) continue;
        list.item(i)->setText(text);
        list.item(i)->setToolTip(text);
    }
}

void ShowItems(QComboBox& combo, const QStringList& items) {
    QStringList shown;
    for (int i = 0; i < combo.count(); ++i) shown << combo.itemText(i);
    if (shown == items) return;
    combo.clear();
    combo.addItems(items);
}

void ShowChoice(QComboBox& combo, int index) {
    const int shown = index >= 0 && index < combo.count() ? index : -1;
    if (combo.currentIndex() != shown) combo.setCurrentIndex(shown);
}

}  // namespace vesk
