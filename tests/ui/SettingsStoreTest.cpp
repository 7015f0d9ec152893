/*
 * Checks how settings are stored and read back, and how a window's place and last file name are
 * restored from them. The round trips write through one store and read through a second one on the
 * same file. Paths that are not regular files must give defaults without blocking, together with a
 * problem text that is shown in a message box. Apart from the first test, which uses the default
 * store in Qt's test area, each test has a temporary folder of its own.
 */
#include "engine/Battle.h"
#include "storage/Settings.h"
#include "support/Fifo.h"
#include "ui/QtSettingsStore.h"
#include "ui/support/DialogAnswers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

namespace vesk::test {

class SettingsStoreTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Other test programs may write the Startup section of this shared test file at the same
    // time, so the round trip uses a section of its own.
    void theUsersStoreIsApplicationVeskAndTestsStayInTheTestArea() {
        QtSettingsStore store;
        // Checked before anything is written: a failed QVERIFY leaves the test, so a store outside
        // the test area would not be touched.
        QVERIFY2(store.FileName().contains(".qttest"), qPrintable(store.FileName()));
        // Where earlier versions kept them, so that nothing set before is lost.
        QCOMPARE(store.FileName(),
                 QSettings(QSettings::NativeFormat, QSettings::UserScope, "VESK", "VESK").fileName());
        QVERIFY2(store.FileName().contains("VESK"), qPrintable(store.FileName()));
        // The process id keeps two runs at the same time apart; process 4711 uses the section
        // SettingsStoreTest4711.
        const std::string section = "SettingsStoreTest" + std::to_string(QCoreApplication::applicationPid());
        QCOMPARE(store.GetSetting(section, "LastFilename", "missing"), std::string("missing"));
        // Commas, quotes and letters outside ASCII are what an ini format has to escape or encode,
        // so they show whether a path survives unchanged.
        store.SaveSetting(section, "LastFilename", "/home/gm/Orcs, Trolls & \"Elves\" – ü.txt");
        QtSettingsStore reopened;
        QCOMPARE(reopened.GetSetting(section, "LastFilename", ""),
                 std::string("/home/gm/Orcs, Trolls & \"Elves\" – ü.txt"));
        // The file outlives the run and is shared, so the section is taken out again.
        QSettings(store.FileName(), QSettings::NativeFormat).remove(QString::fromStdString(section));
    }

    void aHandEditedValueWithCommasIsOneText() {
        QTemporaryDir folder;
        const QString path = folder.filePath("VESK.ini");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // QSettings takes an unquoted comma in an ini value as a list separator, so this path
        // could come back as two items, /battles/a and b.txt. The store has to return it as one
        // text, with the comma and the space.
        file.write("[Startup]\nLastFilename=/battles/a, b.txt\nLeft=abc\n");
        file.close();
        QtSettingsStore store(path);
        QCOMPARE(store.GetSetting("Startup", "LastFilename", ""), std::string("/battles/a, b.txt"));
        QCOMPARE(store.GetSetting("Startup", "Left", ""), std::string("abc"));
    }

    void theWindowComesBackWhereItWasLeft() {
        QTemporaryDir folder;
        const QString path = folder.filePath("VESK.ini");
        BattleState state;
        state.LastFilename = "/battles/last.txt";
        QWidget window;
        window.resize(300, 200);
        window.move(110, 70);
        {
            QtSettingsStore store(path);
            StoreWindowSettings(window, state, store);
            // The place is stored in fifteenths of a pixel: 110 * 15 = 1650 and 70 * 15 = 1050.
            // Restoring has to divide by the same factor to arrive at (110, 70) again.
            QCOMPARE(store.GetSetting("Startup", "Left", ""), std::string("1650"));
            QCOMPARE(store.GetSetting("Startup", "Top", ""), std::string("1050"));
        }
        QWidget next;
        next.resize(300, 200);
        BattleState nextState;
        // The first store went out of scope with the block above, so this one opens the path anew.
        RestoreWindowSettings(next, nextState, QtSettingsStore(path));
        QCOMPARE(next.pos(), QPoint(110, 70));
        QCOMPARE(nextState.LastFilename, std::string("/battles/last.txt"));
    }

    void aFirstRunOrAPlaceOffEveryScreenCentresTheWindow() {
        QTemporaryDir folder;
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // On an available area of 800 by 800 at (0, 0), a window of 300 by 200 belongs at (250,
        // 300).
        const QPoint centred(area.x() + (area.width() - 300) / 2, area.y() + (area.height() - 200) / 2);
        // Three cases lead to the centre: no settings at all, a Left of 9000000 / 15 = 600000
        // pixels, which is off every screen, and values that are not numbers.
        for (const char* contents : {"", "[Startup]\nLeft=9000000\nTop=30\n", "[Startup]\nLeft=x\nTop=y\n"}) {
            const QString path = folder.filePath("VESK.ini");
            QFile file(path);
            // The same path is used in each round, so the previous contents must be cut off.
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(contents);
            file.close();
            QWidget window;
            // Sized before restoring, because the centred place depends on the window's size.
            window.resize(300, 200);
            BattleState state;
            RestoreWindowSettings(window, state, QtSettingsStore(path));
            QCOMPARE(window.pos(), centred);
            QCOMPARE(state.LastFilename, std::string());
        }
    }
    // A settings file that is no regular file (a FIFO would block the start for ever, a folder or a
    // device holds no settings) is neither read nor written: the program starts with the defaults,
    // keeps what it sets for the run, and says why once.
    void aSettingsFileThatIsNoRegularFileGivesTheDefaults() {
        QTemporaryDir folder;
        const std::string fifoPath = folder.filePath("fifo.conf").toStdString();
        test::Fifo fifo(fifoPath);
        QVERIFY(fifo.Made());
        QVERIFY(QDir(folder.path()).mkdir("folder.conf"));
        // /dev/zero never reaches an end, so reading it as a settings file would not finish. The
        // link gives the device a name inside the folder.
        QVERIFY(QFile::link("/dev/zero", folder.filePath("zero.conf")));
        for (const QString name : {"fifo.conf", "folder.conf", "zero.conf"}) {
            const QString path = folder.filePath(name);
            std::string before;
            std::string after;
            QString problem;
            // The store lives only inside the callback, so its answers are copied to variables
            // outside and compared once it is known that the calls returned unaided.
            const bool unaided = test::FinishesUnaided(fifoPath, [&] {
                QtSettingsStore store(path);
                before = store.GetSetting("Startup", "LastFilename", "none");
                store.SaveSetting("Startup", "LastFilename", "/battles/b.txt");
                // The saved value comes back from the same store although the file cannot take it.
                after = store.GetSetting("Startup", "LastFilename", "none");
                problem = store.Problem();
            });
            QVERIFY2(unaided, qPrintable(name));
            QCOMPARE(before, std::string("none"));
            QCOMPARE(after, std::string("/battles/b.txt"));
            QCOMPARE(problem, "VESK cannot read or keep its settings in " + path +
                                  ": it is not a regular file. VESK starts with its default settings and "
                                  "saves none this time.");
        }
        // Saving by renaming a new file over the path would have replaced these, so each must
        // still be what it was.
        QVERIFY(fifo.StillAFifo());
        QVERIFY(QFileInfo(folder.filePath("folder.conf")).isDir());
        QVERIFY(QFileInfo(folder.filePath("zero.conf")).isSymLink());
        // A path where nothing exists yet is an ordinary first start and no problem.
        QVERIFY(QtSettingsStore(folder.filePath("missing.conf")).Problem().isEmpty());
    }

    void theGameMasterIsToldOnceAndOnlyWhenTheSettingsCannotBeKept() {
        QTemporaryDir folder;
        test::Fifo fifo(folder.filePath("VESK.conf").toStdString());
        QVERIFY(fifo.Made());
        QWidget window;
        window.show();
        QString seen;
        test::AnswerNextMessageBox("OK", &seen);
        WarnOfSettingsProblem(window, QtSettingsStore(folder.filePath("VESK.conf")));
        QCOMPARE(seen, QtSettingsStore(folder.filePath("VESK.conf")).Problem());

        bool asked = false;
        test::AnswerNextModal(
            [&](QWidget* modal) {
                // Reached only if a box opens after all; closing it lets the call return, and the
                // check on asked then fails the test.
                asked = true;
                modal->close();
            },
            500);
        WarnOfSettingsProblem(window, QtSettingsStore(folder.filePath("fine.conf")));
        // Longer than the 500 given above, so the check comes after that span has passed.
        QTest::qWait(700);
        QVERIFY(!asked);
    }
};

}  // namespace vesk::test

QTEST_MAIN(vesk::test::SettingsStoreTest)
#include "SettingsStoreTest.moc"
