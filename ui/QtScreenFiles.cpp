// The open and save dialogs of the battle-file commands.
#include "ui/QtScreen.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace vesk {

namespace {

// Runs one modal file dialog, for opening or saving, and gives the chosen path with the system's
// own separators. Cancel and an empty choice both come back as nullopt, so a caller needs one
// check.
std::optional<std::string> RunFileDialog(QWidget* parent, const std::string& title,
                                         const std::string& initialFile, bool save) {
    QFileDialog dialog(parent, QString::fromStdString(title));
    dialog.setObjectName("cdlGeneric");
    dialog.setNameFilters({"Text Files (*.txt)", "All Files (*)"});
    dialog.selectNameFilter("Text Files (*.txt)");
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Choosing an existing name raises no question in this dialog; a caller that wants one
        // asks it itself.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (!initialFile.empty()) {
        // The last file splits into folder and name: "battles/a.txt" opens in battles with a.txt
        // filled in. If the folder is gone, the dialog keeps its own starting folder and still
        // offers the name.
        const QFileInfo initial(QDir::fromNativeSeparators(QString::fromStdString(initialFile)));
        if (initial.dir().exists()) dialog.setDirectory(initial.dir());
        dialog.selectFile(initial.fileName());
    }
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.first().isEmpty()) return std::nullopt;
    return QDir::toNativeSeparators(files.first()).toStdString();
}

}  // namespace

std::optional<std::string> QtScreen::ChooseOpenFile(const std::string& title,
                                                    const std::string& initialFile) {
    return RunFileDialog(DialogParent(), title, initialFile, false);
}

std::optional<std::string> QtScreen::ChooseSaveFile(const std::string& title,
                                                    const std::string& initialFile) {
    return RunFileDialog(DialogParent(), title, initialFile, true);
}

}  // namespace vesk
