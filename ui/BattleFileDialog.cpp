#include "ui/BattleFileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStandardPaths>

namespace vesk {

namespace {

const QString kTextFiles = "Text Files (*.txt)";
const QString kAllFiles = "All Files (*.*)";

// The common file dialog of the battle files. The second filter is named as on Windows, but
// "*.*" would hide files without an extension here, so it shows every file.
class BattleFileDialog final : public QFileDialog {
public:
    BattleFileDialog(QWidget* parent, const QString& title, bool save) : QFileDialog(parent, title) {
        setObjectName("cdlGeneric");
#ifndef Q_OS_WIN
        // Only Qt's own dialog lets the all-files filter show files without an extension.
        setOption(QFileDialog::DontUseNativeDialog, true);
#endif
        setNameFilters({kTextFiles, kAllFiles});
        selectNameFilter(kTextFiles);
        if (auto* name = findChild<QLineEdit*>("fileNameEdit")) {
            // Qt gives a name to save the extension of the chosen filter, which for "*.*" would be
            // "*"; the name typed before is kept instead.
            connect(name, &QLineEdit::textChanged, this, [this](const QString& text) {
                if (!text.endsWith(".*")) typedName_ = text;
            });
        }
        connect(this, &QFileDialog::filterSelected, this, [this](const QString& filter) {
            if (filter != kAllFiles) return;
            if (auto* model = findChild<QFileSystemModel*>()) model->setNameFilters({"*"});
            auto* name = findChild<QLineEdit*>("fileNameEdit");
            if (name != nullptr && name->text().endsWith(".*")) name->setText(typedName_);
        });
        if (save) {
            setAcceptMode(QFileDialog::AcceptSave);
            setFileMode(QFileDialog::AnyFile);
            // An existing file is replaced without asking, as every autosave does.
            setOption(QFileDialog::DontConfirmOverwrite, true);
        } else {
            setAcceptMode(QFileDialog::AcceptOpen);
            setFileMode(QFileDialog::ExistingFile);
        }
    }

protected:
    // A file is saved only into a folder that exists; the dialog stays open for another choice.
    void accept() override {
        if (acceptMode() == QFileDialog::AcceptSave) {
            const QStringList files = selectedFiles();
            if (!files.isEmpty() && !files.first().isEmpty()) {
                const QFileInfo chosen(files.first());
                if (!chosen.isDir() && !chosen.dir().exists()) {
                    QMessageBox::warning(
                        this, windowTitle(),
                        "The folder " + QDir::toNativeSeparators(chosen.path()) + " does not exist.");
                    return;
                }
            }
        }
        QFileDialog::accept();
    }

private:
    QString typedName_;
};

std::optional<std::string> RunFileDialog(BattleFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.first().isEmpty()) return std::nullopt;
    return QDir::toNativeSeparators(files.first()).toStdString();
}

}  // namespace

std::optional<std::string> ChooseBattleFile(QWidget* parent, const std::string& title,
                                            const std::string& initialFile, bool save) {
    BattleFileDialog dialog(parent, QString::fromStdString(title), save);
    if (!initialFile.empty()) {
        const QFileInfo initial(QDir::fromNativeSeparators(QString::fromStdString(initialFile)));
        if (initial.dir().exists()) dialog.setDirectory(initial.dir());
        dialog.selectFile(initial.fileName());
    }
    return RunFileDialog(dialog);
}

std::optional<std::string> ChooseAutosaveLocation(QWidget* parent) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Not every account has a documents folder; the name is then proposed in the home folder.
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    BattleFileDialog dialog(parent, "Select Auto-Save Location", true);
    dialog.setDirectory(folder);
    dialog.selectFile("VESK-AutoSave.txt");
    return RunFileDialog(dialog);
}

}  // namespace vesk
