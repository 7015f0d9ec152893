/*
 * Lists a form's history lines in a modal dialog and reports whether one was chosen. Run lends the
 * form to the dialog through form_, fills the list in the order of the form's lines and waits;
 * Choose passes the picked row's index back to the form, which decides whether the dialog may
 * close. The constructor builds the widgets once, and every Run refills the list.
 */
#include "ui/HistoryDialog.h"

#include "actions/HistoryForm.h"
#include "ui/DialogSupport.h"
#include "ui/Mirror.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vesk {

HistoryDialog::HistoryDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("frmHistory");
    setWindowTitle("History");
    PrepareDialog(*this);

    lisSteps_ = new QTreeWidget(this);
    lisSteps_->setObjectName("lisSteps");
    lisSteps_->setColumnCount(3);
    lisSteps_->setHeaderLabels({"Phase", "Step", "About"});
    lisSteps_->setRootIsDecorated(false);
    lisSteps_->setUniformRowHeights(true);
    lisSteps_->setAllColumnsShowFocus(true);
    lisSteps_->header()->setStretchLastSection(true);
    lisSteps_->setColumnWidth(0, Twips(*lisSteps_, 700));
    lisSteps_->setColumnWidth(1, Twips(*lisSteps_, 2600));
    lisSteps_->setMinimumSize(Twips(*lisSteps_, 7000), Twips(*lisSteps_, 5000));

    auto* cmdGoTo = new QPushButton("&Go To", this);
    cmdGoTo->setObjectName("cmdGoTo");
    cmdGoTo->setDefault(true);
    auto* cmdClose = new QPushButton("Close", this);
    cmdClose->setObjectName("cmdClose");
    for (QPushButton* button : {cmdGoTo, cmdClose}) button->setMinimumWidth(Twips(*button, 1095));

    // Enter on a line activates it and also presses the default button: both choose the same line.
    connect(lisSteps_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { Choose(item); });
    connect(cmdGoTo, &QPushButton::clicked, this, [this] { Choose(lisSteps_->currentItem()); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdGoTo);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lisSteps_, 1);
    layout->addLayout(buttons);
}

// The row index is also the index into the form's lines, as Run adds them in the same order and
// the list is not sorted. A null item, as from Go To with no current line, is ignored, and a
// negative Chosen() keeps the dialog open.
void HistoryDialog::Choose(QTreeWidgetItem* item) {
    if (form_ == nullptr || item == nullptr) return;
    form_->Choose(lisSteps_->indexOfTopLevelItem(item));
    if (form_->Chosen() >= 0) accept();
}

bool HistoryDialog::Run(HistoryForm& form) {
    form_ = &form;
    lisSteps_->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(form.Lines().size()));
    for (const HistoryLine& line : form.Lines())
        items.push_back(new QTreeWidgetItem(QStringList{Q(line.phase), Q(line.what), Q(line.about)}));
    lisSteps_->addTopLevelItems(items);
    // topLevelItem gives null for an index outside the list, so a Current() of -1 leaves no line
    // in bold.
    if (QTreeWidgetItem* current = lisSteps_->topLevelItem(form.Current())) {
        QFont bold = current->font(1);
        bold.setBold(true);
        for (int column = 0; column < 3; ++column) current->setFont(column, bold);
        lisSteps_->setCurrentItem(current);
        lisSteps_->scrollToItem(current, QAbstractItemView::PositionAtCenter);
    }
    lisSteps_->setFocus();
    const bool chosen = ExecDialog(*this) && form.Chosen() >= 0;
    // The form is only borrowed for the call: with form_ null again, Choose does nothing between
    // runs.
    form_ = nullptr;
    return chosen;
}

}  // namespace vesk
