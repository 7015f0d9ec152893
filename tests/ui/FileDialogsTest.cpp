/*
 * Tests the window's open, save and autosave file dialogs, from the options they come up with to
 * the battle file that is written and read back. The calls that show a dialog block until it
 * closes, so the answer is queued first and runs while the dialog is up. AnswerFileDialog covers
 * the plain case of recording the dialog and then choosing or cancelling; tests that must work the
 * dialog's own widgets queue their own lambda. The last test writes through the window's
 * saveBattle callback and needs no dialog.
 */
#include "engine/Battle.h"
#include "storage/BattleFile.h"
#include "support/Fixture.h"
#include "ui/MainMenus.h"
#include "ui/MainWindow.h"
#include "ui/support/DialogAnswers.h"
#include "ui/support/Files.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace vesk::test {

namespace {

// What a file dialog showed when it came up.
struct SeenDialog {
    // Set only when a QFileDialog was really met, so a test can tell a dialog that never came from
    // one that came up with default settings.
    bool seen = false;
    QString title;
    QStringList filters;
    QString selectedFilter;
    QFileDialog::FileMode fileMode = QFileDialog::AnyFile;
    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
    // The reverse of Qt's DontConfirmOverwrite option. It starts as true so that a record nobody
    // filled in fails the tests that expect no confirmation.
    bool confirmsOverwrite = true;
    QStringList selected;
};

// Records the next file dialog and then either picks `choice` or, when it is empty, cancels.
void AnswerFileDialog(SeenDialog& seen, const QString& choice) {
    // The answer runs after this function has returned, when the dialog is shown. So choice is
    // captured by value, while seen is captured by reference and must outlive the call that opens
    // the dialog.
    AnswerNextModal([&seen, choice](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (dialog == nullptr) return;
        seen.seen = true;
        seen.title = dialog->windowTitle();
        seen.filters = dialog->nameFilters();
        seen.selectedFilter = dialog->selectedNameFilter();
        seen.fileMode = dialog->fileMode();
        seen.acceptMode = dialog->acceptMode();
        seen.confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
        // Read before anything is chosen below, so this is the file the dialog proposed, not the
        // one the answer picks.
        seen.selected = dialog->selectedFiles();
        if (choice.isEmpty()) {
            dialog->reject();
        } else {
            ChooseFile(*dialog, choice);
        }
    });
}

// The names the dialog lists in folder once it has read the folder and shows want.
QStringList ListedNames(QFileDialog& dialog, const QString& folder, const QString& want) {
    // The model is a child of the dialog Qt draws itself. Without one the list comes back empty,
    // and the caller's comparison fails.
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (model == nullptr) return {};
    QStringList names;
    // Waits until the folder is read; a name that never comes shows in the comparison.
    (void)QTest::qWaitFor(
        [&] {
            // QFileSystemModel reads folders in the background, and qWaitFor runs the event loop
            // between tries so that its results can arrive. Each try therefore looks up the folder
            // again and starts with an empty list; otherwise names from earlier tries would be
            // listed twice.
            const QModelIndex root = model->index(folder);
            names.clear();
            for (int row = 0; row < model->rowCount(root); ++row)
                names << model->fileName(model->index(row, 0, root));
            return names.contains(want);
        },
        3000);
    // Sorted so that the comparison does not depend on the order of the model's rows.
    names.sort();
    return names;
}

}  // namespace

class FileDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void theOpenDialogProposesTheLastFileAndWantsAnExistingOne() {
        QTemporaryDir folder;
        const QString last = folder.filePath("last.txt");
        // The file is created on disk because the dialog is expected to accept existing files only
        // and to come up with this one selected.
        QFile(last).open(QIODevice::WriteOnly);
        MainWindow window;
        SeenDialog seen;
        // An empty choice cancels the dialog, which must give the caller no path at all.
        AnswerFileDialog(seen, {});
        const auto chosen = window.dialogs().ChooseOpenFile("Load combat", last.toStdString());
        QVERIFY(seen.seen);
        QVERIFY(!chosen);
        QCOMPARE(seen.title, QString("Load combat"));
        QCOMPARE(seen.filters, QStringList({"Text Files (*.txt)", "All Files (*.*)"}));
        QCOMPARE(seen.selectedFilter, QString("Text Files (*.txt)"));
        QCOMPARE(seen.fileMode, QFileDialog::ExistingFile);
        QCOMPARE(seen.acceptMode, QFileDialog::AcceptOpen);
        QCOMPARE(seen.selected, QStringList({last}));
    }

    void theSaveDialogReplacesWithoutAsking() {
        QTemporaryDir folder;
        const QString target = folder.filePath("new.txt");
        MainWindow window;
        SeenDialog seen;
        AnswerFileDialog(seen, target);
        const auto chosen = window.dialogs().ChooseSaveFile("Save combat as", "");
        QVERIFY(seen.seen);
        QCOMPARE(seen.title, QString("Save combat as"));
        QCOMPARE(seen.acceptMode, QFileDialog::AcceptSave);
        // The check reads the dialog's option; no existing file is replaced in this test.
        QVERIFY(!seen.confirmsOverwrite);
        QCOMPARE(seen.filters, QStringList({"Text Files (*.txt)", "All Files (*.*)"}));
        QVERIFY(chosen);
        QCOMPARE(QString::fromStdString(*chosen), target);
    }

    // "*.*" names the filter, but files without an extension must be listed too.
    void theAllFilesFilterListsEveryFile() {
        QTemporaryDir folder;
        for (const char* name : {"battle.txt", "notes.dat", "README"})
            QFile(folder.filePath(name)).open(QIODevice::WriteOnly);
        MainWindow window;
        QStringList textFiles;
        QStringList allFiles;
        AnswerNextModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (dialog == nullptr) return;
            textFiles = ListedNames(*dialog, folder.path(), "battle.txt");
            auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
            // The arrow key picks the next filter as the game master would.
            if (types != nullptr) QTest::keyClick(types, Qt::Key_Down);
            // Waiting for README, which the text filter hides, shows that the new filter has taken
            // effect before the names are compared.
            allFiles = ListedNames(*dialog, folder.path(), "README");
            dialog->reject();
        });
        window.dialogs().ChooseOpenFile("Load combat", folder.filePath("battle.txt").toStdString());
        QCOMPARE(textFiles, QStringList({"battle.txt"}));
        // The sort compares character codes, so the capital "R" of README comes before the small
        // "b" of battle.txt.
        QCOMPARE(allFiles, QStringList({"README", "battle.txt", "notes.dat"}));
    }

    // Choosing the all-files filter in a save dialog keeps the name that was typed.
    void theAllFilesFilterKeepsTheNameToSave() {
        QTemporaryDir folder;
        MainWindow window;
        QString nameAfter;
        AnswerNextModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (dialog == nullptr) return;
            // These are the object names Qt gives the widgets inside its own file dialog. If
            // either is not found, the answer returns early.
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
            if (name == nullptr || types == nullptr) return;
            QTest::keyClick(types, Qt::Key_Down);
            nameAfter = name->text();
            // QFileDialog declares accept as protected, so it is invoked by name. The direct
            // connection runs it before the next line, which lets the visibility check see its
            // outcome.
            QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
            // A name Qt takes for a pattern leaves the dialog open; it must not hang the test.
            if (dialog->isVisible()) dialog->reject();
        });
        const auto chosen =
            window.dialogs().ChooseSaveFile("Save combat as", folder.filePath("battle.txt").toStdString());
        QCOMPARE(nameAfter, QString("battle.txt"));
        QVERIFY(chosen);
        QCOMPARE(QString::fromStdString(*chosen), QDir::toNativeSeparators(folder.filePath("battle.txt")));
    }

    // A file typed into a folder that does not exist is refused, and the dialog stays for another try.
    void aSaveDialogRefusesAFolderThatDoesNotExist() {
        QTemporaryDir folder;
        const QString missing = folder.filePath("no such folder/battle.txt");
        const QString good = folder.filePath("battle.txt");
        MainWindow window;
        QString warning;
        bool stayedOpen = false;
        AnswerNextModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (dialog == nullptr) return;
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            if (name == nullptr) return;
            name->setText(missing);
            // Queued before accept, since the warning opens inside that call and blocks it until
            // OK is pressed. Both answers are nested: the file dialog is still up while its
            // message is answered.
            AnswerNextMessageBox("OK", &warning);
            QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
            // Taken between the two attempts: the refused path must leave the dialog open, and
            // only then is the good path tried in the same dialog.
            stayedOpen = dialog->isVisible();
            name->setText(good);
            QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
        });
        const auto chosen = window.dialogs().ChooseSaveFile("Save combat as", "");
        // The message names the folder that is missing, without the battle.txt typed after it.
        QCOMPARE(warning, "The folder " + QDir::toNativeSeparators(folder.filePath("no such folder")) +
                              " does not exist.");
        QVERIFY(stayedOpen);
        QVERIFY(chosen);
        QCOMPARE(QString::fromStdString(*chosen), good);
    }

    // The proposed autosave file lies in a folder that exists, whatever folder was used last.
    void theAutosaveDialogProposesItsFileInAFolderThatExists() {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // Expects the documents folder when it is known and exists, and the home folder otherwise,
        // so the test holds on a machine without a documents folder.
        const QString expected =
            QDir(!documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath())
                .filePath("VESK-AutoSave.txt");
        QTemporaryDir elsewhere;
        MainWindow window;
        SeenDialog before;
        AnswerFileDialog(before, {});
        // Opening and cancelling a dialog in another folder first gives the autosave dialog a
        // different recent folder, which its proposal must not follow.
        window.dialogs().ChooseOpenFile("Load combat", elsewhere.filePath("x.txt").toStdString());
        SeenDialog seen;
        AnswerFileDialog(seen, {});
        QVERIFY(!window.screen().ChooseAutosaveFile());
        QVERIFY(seen.seen);
        QCOMPARE(seen.title, QString("Select Auto-Save Location"));
        QCOMPARE(seen.filters, QStringList({"Text Files (*.txt)", "All Files (*.*)"}));
        QCOMPARE(seen.acceptMode, QFileDialog::AcceptSave);
        QVERIFY(!seen.confirmsOverwrite);
        QCOMPARE(seen.selected, QStringList({expected}));
    }

    // A round trip: one window saves a small battle through its menu, and a second window loads
    // that file through its own. Combatants and events are numbered from 1, and the counts are set
    // along with the records.
    void saveAsAndOpenFromTheMenusGoThroughTheDialogs() {
        QTemporaryDir folder;
        const QString path = folder.filePath("battle.txt");
        MainWindow saving;
        Battle& battle = saving.battle();
        battle.CombatantCount = 1;
        battle.combatant(1).Name = "Guard";
        battle.combatant(1).AT = 1;
        battle.combatant(1).CurHp = battle.combatant(1).OptHp = 20;
        battle.EventCount = 1;
        battle.event(1) = BattleEvent{12, "Gate opens"};
        saving.ShowBattle();
        SeenDialog saveSeen;
        AnswerFileDialog(saveSeen, path);
        // trigger runs the menu's handler at once, so the dialog has been shown and answered by
        // the time it returns.
        saving.menus().mnuSaveAs->trigger();
        QVERIFY(saveSeen.seen);
        QCOMPARE(saveSeen.title, QString("Save combat as"));
        // The file must match, byte for byte, the text that BattleFileText makes of the battle in
        // memory.
        QCOMPARE(Contents(path), QByteArray::fromStdString(BattleFileText(battle)));
        QCOMPARE(saving.windowTitle(), QString("VESK - battle.txt"));

        MainWindow opening;
        opening.battle().State.LastFilename = path.toStdString();
        SeenDialog openSeen;
        AnswerFileDialog(openSeen, path);
        opening.menus().mnuOpen->trigger();
        QVERIFY(openSeen.seen);
        QCOMPARE(openSeen.title, QString("Load combat"));
        QCOMPARE(opening.battle().CombatantCount, std::int16_t{1});
        QCOMPARE(opening.battle().combatant(1).Name, std::string("Guard"));
        QCOMPARE(opening.battle().event(1).Description, std::string("Gate opens"));
        QCOMPARE(opening.windowTitle(), QString("VESK - battle.txt"));
    }

    void theAutosaveOfTheWindowWritesTheBattleFile() {
        MainWindow window;
        // The callback is checked before it is used, so a window that never set it fails here
        // instead of at the call below.
        QVERIFY(window.context().saveBattle);
        QTemporaryDir folder;
        const QString path = folder.filePath("auto.txt");
        window.battle().CombatantCount = 1;
        window.battle().combatant(1).Name = "Guard";
        // Calls the callback directly with a path, so the test waits for no turn or timer to set
        // off an autosave.
        window.context().saveBattle(window.context(), path.toStdString());
        QCOMPARE(Contents(path), QByteArray::fromStdString(BattleFileText(window.battle())));
    }
};

}  // namespace vesk::test

QTEST_MAIN(vesk::test::FileDialogsTest)
#include "FileDialogsTest.moc"
