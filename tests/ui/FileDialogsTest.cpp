#include "engine/Battle.h"
#include "storage/BattleFile.h"
#include "support/Fixture.h"
#include "ui/MainMenus.h"
#include "ui/MainWindow.h"
#include "ui/support/ModalHelper.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace vesk::test {

namespace {

// What a file dialog showed when it came up.
struct SeenDialog {
    bool seen = false;
    QString title;
    QStringList filters;
    QString selectedFilter;
    QFileDialog::FileMode fileMode = QFileDialog::AnyFile;
    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
    bool confirmsOverwrite = true;
    QStringList selected;
};

// Records the next file dialog and then either picks `choice` or, when it is empty, cancels.
void AnswerFileDialog(SeenDialog& seen, const QString& choice) {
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
        seen.selected = dialog->selectedFiles();
        if (choice.isEmpty()) {
            dialog->reject();
        } else {
            dialog->selectFile(choice);
            // accept() is protected in QFileDialog; the slot is reached through the meta-object.
            QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
        }
    });
}

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class FileDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void theOpenDialogProposesTheLastFileAndWantsAnExistingOne() {
        QTemporaryDir folder;
        const QString last = folder.filePath("last.txt");
        QFile(last).open(QIODevice::WriteOnly);
        MainWindow window;
        SeenDialog seen;
        AnswerFileDialog(seen, {});
        const auto chosen = window.screen().ChooseOpenFile("Load combat", last.toStdString());
        QVERIFY(seen.seen);
        QVERIFY(!chosen);
        QCOMPARE(seen.title, QString("Load combat"));
        QCOMPARE(seen.filters, QStringList({"Text Files (*.txt)", "All Files (*)"}));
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
        const auto chosen = window.screen().ChooseSaveFile("Save combat as", "");
        QVERIFY(seen.seen);
        QCOMPARE(seen.title, QString("Save combat as"));
        QCOMPARE(seen.acceptMode, QFileDialog::AcceptSave);
        QVERIFY(!seen.confirmsOverwrite);
        QCOMPARE(seen.filters, QStringList({"Text Files (*.txt)", "All Files (*)"}));
        QVERIFY(chosen);
        QCOMPARE(QString::fromStdString(*chosen), target);
    }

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
        saving.UpdateCombatantControls();
        SeenDialog saveSeen;
        AnswerFileDialog(saveSeen, path);
        saving.menus().mnuSaveAs->trigger();
        QVERIFY(saveSeen.seen);
        QCOMPARE(saveSeen.title, QString("Save combat as"));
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
        QVERIFY(window.context().saveBattle);
        QTemporaryDir folder;
        const QString path = folder.filePath("auto.txt");
        window.battle().CombatantCount = 1;
        window.battle().combatant(1).Name = "Guard";
        window.context().saveBattle(window.context(), path.toStdString());
        QCOMPARE(Contents(path), QByteArray::fromStdString(BattleFileText(window.battle())));
    }
};

}  // namespace vesk::test

QTEST_MAIN(vesk::test::FileDialogsTest)
#include "FileDialogsTest.moc"
