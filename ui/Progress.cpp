/*
 * Drives one modal progress dialog for a single piece of long work. The constructor prepares it at
 * 0, and the worker then calls Reached again and again, stopping once that returns false. Counts
 * of any size are scaled to a bar of 1000 steps.
 */
#include "ui/Progress.h"

#include "engine/Screen.h"

#include <QPushButton>

namespace vesk {

namespace {
constexpr int kSteps = 1000;

// The constructor reads this, so a change reaches only dialogs made afterwards.
std::chrono::milliseconds& MinimumDuration() {
    static std::chrono::milliseconds duration{500};
    return duration;
}
}  // namespace

Progress::Progress(QWidget* parent, const QString& label) : dialog_(parent) {
    dialog_.setObjectName(QStringLiteral("frmProgress"));
    dialog_.setWindowTitle(QString::fromStdString(kTitle));
    dialog_.setWindowModality(Qt::ApplicationModal);
    dialog_.setLabelText(label);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), &dialog_);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    dialog_.setCancelButton(cancel);
    dialog_.setRange(0, kSteps);
    dialog_.setMinimumDuration(static_cast<int>(MinimumDuration().count()));
    // With either left on, the dialog would act on its own at step 1000, though the work may not
    // be over.
    dialog_.setAutoClose(false);
    dialog_.setAutoReset(false);
    dialog_.setValue(0);
}

// With 1 of 3 done the step is 333; 1 of 5000 gives 0 and is raised to 1. A total of 0 leaves the
// bar alone but still reports Cancel. On a modal dialog setValue also handles waiting events, so a
// press of Cancel gets through during the work.
bool Progress::Reached(long long done, long long total) {
    if (total > 0) {
        const long long step = done >= total ? kSteps : done * kSteps / total;
        // The first step after 0 starts the dialog's clock; a zero step would restart it.
        dialog_.setValue(static_cast<int>(std::max(1LL, step)));
    }
    return !dialog_.wasCanceled();
}

void Progress::SetLabel(const QString& label, bool cancellable) {
    dialog_.setLabelText(label);
    if (auto* cancel = dialog_.findChild<QPushButton*>(QStringLiteral("cmdCancel")))
        cancel->setEnabled(cancellable);
}

void Progress::SetMinimumDuration(std::chrono::milliseconds duration) {
    MinimumDuration() = duration;
}

}  // namespace vesk
