/*
 * Checks that a due autosave asks for a file the first time and then reuses it silently. The test
 * sets the next autosave between the current phase and the next action, so that Refresh moves the
 * clock past it. The first Refresh is met by a handler that picks a file, the second by one that
 * merely notes whether a dialog came. After each, the file has to equal the battle's text byte for
 * byte.
 */
#include "actions/RefreshFetch.h"
#include "engine/Battle.h"
#include "storage/BattleFile.h"
#include "ui/MainWindow.h"
#include "ui/support/DialogAnswers.h"

#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace vesk::test {

namespace {

// Picks `path` in the next file dialog and notes its title.
void ChooseInNextFileDialog(const QString& path, QString& seenTitle) {
    // The handler runs after this function has returned, so path is copied, while seenTitle is a
    // reference and must outlive the dialog. Any other kind of modal widget is left alone, and the
    // title then stays empty.
    AnswerNextModal([path, &seenTitle](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (dialog == nullptr) return;
        seenTitle = dialog->windowTitle();
        ChooseFile(*dialog, path);
    });
}

}  // namespace

class AutosaveDialogTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void aDueAutosaveWritesTheChosenFileAndAsksOnlyOnce() {
        QTemporaryDir folder;
        const QString path = folder.filePath("auto.txt");
        // An existing file is simply overwritten.
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old contents");
        }
        MainWindow window;
        Battle& battle = window.battle();
        battle.CombatantCount = 1;
        battle.combatant(1).Name = "Guard";
        battle.combatant(1).AT = 1;
        battle.combatant(1).CurHp = battle.combatant(1).OptHp = 20;
        battle.combatant(1).NextAction = 12;
        battle.State.Phase = 4;
        // The clock goes from 4 to the Guard's action at 12 and passes 10, which makes the save
        // due.
        battle.State.Next_AutoSave = 10;

        QString title;
        ChooseInNextFileDialog(path, title);
        window.Run(Refresh);
        QCOMPARE(title, QString("Select Auto-Save Location"));
        QCOMPARE(battle.State.Phase, 12);
        QVERIFY(AutosaveFile(battle) != nullptr);
        QCOMPARE(QString::fromStdString(*AutosaveFile(battle)), path);
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray::fromStdString(BattleFileText(battle)));
        // An autosave does not become the battle's own file name.
        QVERIFY(battle.State.LastFilename.empty());

        // The next due autosave writes the same file without a dialog; one that came would be
        // noted and closed.
        bool asked = false;
        AnswerNextModal([&asked](QWidget* modal) {
            asked = true;
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        });
        battle.combatant(1).NextAction = 25;
        window.Run(Refresh);
        QVERIFY(!asked);
        QCOMPARE(battle.State.Phase, 25);
        QCOMPARE(battle.State.Next_AutoSave, 30);
        // Reopened so that reading starts at the beginning of the rewritten file.
        written.close();
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray rewritten = written.readAll();
        QVERIFY(rewritten.contains("\r\n25,0,1,0\r\n"));
        QCOMPARE(rewritten, QByteArray::fromStdString(BattleFileText(battle)));
    }
};

}  // namespace vesk::test

QTEST_MAIN(vesk::test::AutosaveDialogTest)
#include "AutosaveDialogTest.moc"
