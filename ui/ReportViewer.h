#pragma once

#include <QDialog>
#include <string>

class QPushButton;

namespace vesk {

class RichTextView;

// frmDamageReport: shows the combat log or the damage report, prints it, and for the log
// offers "Clear Log".
class ReportViewer : public QDialog {
    Q_OBJECT
public:
    explicit ReportViewer(QWidget* parent = nullptr);

    // Shows the document modally; true when it was closed by "Clear Log".
    bool Run(const QString& caption, const std::string& rtf, bool offerClearLog);

protected:
    void showEvent(QShowEvent* event) override;

private:
    RichTextView* view_;
    QPushButton* print_;
    QPushButton* clearLog_;
    QPushButton* close_;
    bool clearMark_ = false;
};

}  // namespace vesk
