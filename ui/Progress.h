#pragma once

#include <QProgressDialog>

#include <chrono>

namespace vesk {

// Work that may take long, such as printing or reading a long log: once it looks like taking
// more than half a second, a modal dialog shows how far it has got and offers Cancel.
class Progress {
public:
    Progress(QWidget* parent, const QString& label);
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // Notes that `done` of `total` is done; false once Cancel has been pressed.
    bool Reached(long long done, long long total);
    // Tells what is being done now; without Cancel where stopping would leave things half done.
    void SetLabel(const QString& label, bool cancellable = true);

    // How long work must look like taking before the dialog shows; tests make it show at once.
    static void SetMinimumDuration(std::chrono::milliseconds duration);

private:
    QProgressDialog dialog_;
};

}  // namespace vesk
