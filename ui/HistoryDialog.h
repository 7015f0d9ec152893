#pragma once

#include <QDialog>

class QTreeWidget;
class QTreeWidgetItem;

namespace vesk {

class HistoryForm;

// frmHistory: every step of the battle with its phase and what it did, the point the battle
// stands at in bold. A double click or Enter on a line goes to just after that step.
class HistoryDialog : public QDialog {
    Q_OBJECT
public:
    explicit HistoryDialog(QWidget* parent = nullptr);

    // Shows the dialog modally on the form; true when a line was chosen.
    bool Run(HistoryForm& form);

private:
    void Choose(QTreeWidgetItem* item);

    HistoryForm* form_ = nullptr;
    QTreeWidget* lisSteps_ = nullptr;
};

}  // namespace vesk
