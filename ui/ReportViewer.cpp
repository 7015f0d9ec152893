#include "ui/ReportViewer.h"

#include "ui/DialogSupport.h"
#include "ui/Printing.h"
#include "ui/Progress.h"
#include "ui/RichTextView.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace vesk {

ReportViewer::ReportViewer(QWidget* parent)
    : QDialog(parent),
      view_(new RichTextView(this)),
      print_(new QPushButton(QStringLiteral("Print..."), this)),
      clearLog_(new QPushButton(QStringLiteral("Clear Log"), this)),
      close_(new QPushButton(QStringLiteral("Close"), this)) {
    setObjectName(QStringLiteral("frmDamageReport"));
    setWindowTitle(QStringLiteral("Damage Report"));
    PrepareDialog(*this);
    view_->setObjectName(QStringLiteral("rtbDamageReport"));
    print_->setObjectName(QStringLiteral("cmdPrint"));
    clearLog_->setObjectName(QStringLiteral("cmdClearLog"));
    close_->setObjectName(QStringLiteral("cmdOK"));

    // 6615 x 4215 twips for the view and 1935 or 1815 for the buttons, at 96 dots an inch.
    view_->setMinimumSize(441, 281);
    print_->setMinimumWidth(129);
    clearLog_->setMinimumWidth(121);
    close_->setMinimumWidth(129);
    // Enter always means Close, whichever button has the focus.
    print_->setAutoDefault(false);
    clearLog_->setAutoDefault(false);
    close_->setDefault(true);
    clearLog_->setVisible(false);
    clearLog_->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(print_);
    buttons->addStretch();
    buttons->addWidget(clearLog_);
    buttons->addStretch();
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->addWidget(view_, 1);
    layout->addLayout(buttons);

    connect(print_, &QPushButton::clicked, this, [this] { PrintView(*view_, this); });
    connect(clearLog_, &QPushButton::clicked, this, [this] {
        clearMark_ = true;
        accept();
    });
    // Esc rejects the dialog too, which is the same as Close.
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
}

bool ReportViewer::Run(const QString& caption, const std::string& rtf, bool offerClearLog) {
    setWindowTitle(caption);
    clearLog_->setVisible(offerClearLog);
    clearLog_->setEnabled(offerClearLog);
    clearMark_ = false;
    {
        // Read before the viewer shows, so that Cancel leaves it closed.
        Progress progress(parentWidget(), QStringLiteral("Reading the %1...").arg(caption.toLower()));
        if (!view_->SetRtf(rtf, [&progress](std::size_t read, std::size_t total) {
                return progress.Reached(static_cast<long long>(read), static_cast<long long>(total));
            }))
            return false;
    }
    ExecDialog(*this);
    // The viewer lives as long as the program; the document it showed need not.
    view_->Clear();
    return clearMark_;
}

void ReportViewer::showEvent(QShowEvent* event) {
    clearMark_ = false;
    close_->setFocus();
    QDialog::showEvent(event);
}

}  // namespace vesk
