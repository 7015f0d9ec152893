// Sharing with the players' own screens as the game master reaches it: View > Share with
// Players..., the combatant popup's Player's Link..., and a page that follows the window.
#include "actions/CommandStates.h"
#include "actions/HideFromPlayers.h"
#include "engine/Battle.h"
#include "share/Sharing.h"
#include "ui/BattleBar.h"
#include "ui/CombatantEditor.h"
#include "ui/MainMenus.h"
#include "ui/MainWindow.h"
#include "ui/QrLabel.h"
#include "ui/QtSettingsStore.h"
#include "ui/support/DialogAnswers.h"
#include "ui/support/Menus.h"
#include "ui/support/PageClient.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace vesk {

using test::AnswerDialog;
using test::AskPage;
using test::ClickMenuEntry;
using test::Find;
using test::GetRequest;
using test::PageClient;

namespace {

std::vector<InterfaceAddress> OnANetwork() {
    return {{"127.0.0.1", false, false, false, true}};
}

// A port nobody listens on just now.
quint16 FreePort() {
    QTcpServer probe;
    // Port 0 has the system choose a free port. The probe closes when the function returns, which
    // leaves that port for the sharing under test.
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

}  // namespace

// Each test works a real window over a temporary settings file, opens dialogs by mouse from the
// menu bar or the popup, and asks the shared page over a local connection. Checks inside a dialog
// run in callbacks while it is open; those on the page's answers mostly follow once it has closed.
class ShareDialogTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> folder_;
    // Kept apart from the window so that it outlives it: a test can drop the window and call
    // NewWindow again, which plays a restart with the same settings.
    std::unique_ptr<QtSettingsStore> settings_;
    std::unique_ptr<MainWindow> window_;

    // These shortcuts dereference window_, so they must not be used between window_.reset() and
    // the next NewWindow.
    MainWindow& W() { return *window_; }
    Battle& B() { return window_->battle(); }
    MainMenus& M() { return window_->menus(); }

    void NewWindow() {
        window_ = std::make_unique<MainWindow>();
        W().UseSettings(*settings_);
        // Replaces the real address list and listens on the local host only, so the tests depend
        // on no network.
        W().sharing().UseAddresses(OnANetwork, QHostAddress::LocalHost);
        W().show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    // Works the Share with Players dialog with `work`, opened from the View menu, and closes it.
    void WithShareDialog(const std::function<void(QDialog&)>& work) {
        // QVERIFY leaves a function with a plain return, so helpers that use it have to return
        // void.
        QStringList problems;
        AnswerDialog(
            "frmShare",
            [&](QDialog& dialog) {
                // A failed check inside work returns from work only; the Close click below still
                // runs and the dialog does not stay open.
                work(dialog);
                QTest::mouseClick(Find<QPushButton>(&dialog, "cmdClose"), Qt::LeftButton);
            },
            problems);
        QVERIFY(ClickMenuEntry(*W().menuBar(), *M().view, *M().mnuViewShare));
        // Waits until no modal dialog is left, so that the next step does not work against a
        // blocked window.
        QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
    }

    // Types a port over the one in the box, as a person who tabs into it does.
    static void TypePort(QDialog& dialog, const QString& port) {
        test::TypeInto(*Find<QLineEdit>(&dialog, "txtPort"), port);
    }

    // Combatants are numbered from 1 in the order of the names, while list rows count from 0: with
    // {"Orc", "Tomas"}, Tomas is combatant(2) and list.item(1).
    void AddCombatants(const QStringList& names) {
        for (const QString& name : names) {
            QTest::mouseClick(W().editor().cmdNew, Qt::LeftButton);
            test::TypeInto(*W().editor().txtName, name);
        }
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init() {
        // Settings need the folder and the window needs the settings, so they are made in this
        // order and cleanup takes them down in reverse.
        folder_ = std::make_unique<QTemporaryDir>();
        settings_ = std::make_unique<QtSettingsStore>(folder_->filePath("settings.ini"));
        NewWindow();
    }

    void cleanup() {
        window_.reset();
        settings_.reset();
        folder_.reset();
    }

    // Off at the start; ticked, the dialog shows the address, its code and the screens that follow;
    // Copy gives the address; New Links revokes the old one. The port is kept, sharing is not.
    void theDialogTurnsSharingOnAndShowsTheAddress() {
        AddCombatants({"Tomas"});
        const quint16 port = FreePort();
        QString shown;
        // Declared outside the callback because the old token is tried again after the dialog has
        // closed.
        std::string oldToken;
        WithShareDialog([&](QDialog& dialog) {
            auto* share = Find<QCheckBox>(&dialog, "chkShare");
            auto* address = Find<QLabel>(&dialog, "lblAddress");
            auto* code = Find<QrLabel>(&dialog, "lblQrCode");
            auto* screens = Find<QLabel>(&dialog, "lblScreens");
            QVERIFY(!share->isChecked());
            QCOMPARE(address->text(), QString("Sharing is off."));
            QVERIFY(code->pixmap().isNull());
            // No code, no room kept for one.
            QVERIFY(!code->isVisibleTo(&dialog));
            QVERIFY(!Find<QPushButton>(&dialog, "cmdCopy")->isEnabled());
            // The settings file is new, so this is the default port.
            QCOMPARE(Find<QLineEdit>(&dialog, "txtPort")->text(), QString("8150"));

            TypePort(dialog, "x" + QString::number(port));  // the letter is refused
            // With port 40123 the keys typed are x40123 and the box holds 40123.
            QCOMPARE(Find<QLineEdit>(&dialog, "txtPort")->text(), QString::number(port));
            QTest::mouseClick(share, Qt::LeftButton);
            QVERIFY(W().sharing().On());
            QVERIFY(share->isChecked());
            oldToken = W().sharing().CommonToken();
            shown = address->text();
            QCOMPARE(shown,
                     QString("http://127.0.0.1:%1/%2/").arg(port).arg(QString::fromStdString(oldToken)));
            QCOMPARE(code->Code(), shown);
            QVERIFY(!code->pixmap().isNull());
            QVERIFY(code->isVisibleTo(&dialog));
            // The port cannot be edited while sharing is on.
            QVERIFY(!Find<QLineEdit>(&dialog, "txtPort")->isEnabled());
            QCOMPARE(screens->text(), QString("Screens connected: 0"));
            QTest::mouseClick(Find<QPushButton>(&dialog, "cmdCopy"), Qt::LeftButton);
            QCOMPARE(QApplication::clipboard()->text(), shown);

            PageClient page(port);
            QVERIFY(page.Connected());
            // Asking for /events keeps the connection open, and this is what counts as a connected
            // screen.
            page.Send(GetRequest("/" + oldToken + "/events"));
            // The count changes only as events are processed, so it is awaited instead of compared
            // at once.
            QTRY_COMPARE(screens->text(), QString("Screens connected: 1"));

            QString asked;
            // Set up before the click, since the question is modal and has to be answered while
            // the click is still being handled.
            test::AnswerNextMessageBox("&Yes", &asked);
            QTest::mouseClick(Find<QPushButton>(&dialog, "cmdNewLinks"), Qt::LeftButton);
            QVERIFY(asked.startsWith("Every link to the players' page stops working"));
            QVERIFY(W().sharing().CommonToken() != oldToken);
            QVERIFY(address->text() != shown);
            QCOMPARE(code->Code(), address->text());
            // New links also cut off a screen that is already following, so the count falls back
            // from 1 to 0.
            QTRY_VERIFY(page.closed);
            QTRY_COMPARE(screens->text(), QString("Screens connected: 0"));
        });
        // Closing the dialog leaves sharing on: the page still answers, with 404 for the revoked
        // token and 200 for the new one.
        QCOMPARE(AskPage(port, GetRequest("/" + oldToken + "/state"))->Status(), 404);
        QCOMPARE(AskPage(port, GetRequest("/" + W().sharing().CommonToken() + "/state"))->Status(), 200);

        // Closing the program closes the page; the next start is off, with the same port and link.
        const std::string token = W().sharing().CommonToken();
        window_.reset();
        PageClient gone(port);
        QTRY_VERIFY(gone.closed);
        // The new window reads the same settings_, which is how port and token come back while
        // sharing itself stays off.
        NewWindow();
        QVERIFY(!W().sharing().On());
        QCOMPARE(W().sharing().Port(), static_cast<int>(port));
        QCOMPARE(W().sharing().CommonToken(), token);
    }

    void theDialogSaysWhySharingCannotStart() {
        QTcpServer taken;
        // Holds the port on all addresses until the test ends, so sharing on the local host finds
        // it in use.
        QVERIFY(taken.listen(QHostAddress::Any, 0));
        WithShareDialog([&](QDialog& dialog) {
            auto* problem = Find<QLabel>(&dialog, "lblShareProblem");
            QVERIFY(!problem->isVisibleTo(&dialog));
            TypePort(dialog, QString::number(taken.serverPort()));
            QTest::mouseClick(Find<QCheckBox>(&dialog, "chkShare"), Qt::LeftButton);
            QVERIFY(!W().sharing().On());
            // A failed start must also take the tick out again, so that the box does not claim
            // sharing is on.
            QVERIFY(!Find<QCheckBox>(&dialog, "chkShare")->isChecked());
            QVERIFY(problem->isVisibleTo(&dialog));
            QVERIFY(!Find<QrLabel>(&dialog, "lblQrCode")->isVisibleTo(&dialog));
            // Only the beginning is compared, because the reason after the colon comes from the
            // system.
            QVERIFY2(problem->text().startsWith(QString("Port %1 cannot be used: ").arg(taken.serverPort())),
                     qPrintable(problem->text()));

            // Above 65535, the highest port number. The box takes the digits, and the range is
            // reported only when sharing is ticked.
            TypePort(dialog, "70000");
            QTest::mouseClick(Find<QCheckBox>(&dialog, "chkShare"), Qt::LeftButton);
            QCOMPARE(problem->text(), QString("The port is a number from 1 to 65535."));

            // An empty list plays a computer without a network. A free port is typed next so that
            // the port cannot be the reason for the refusal.
            W().sharing().UseAddresses([] { return std::vector<InterfaceAddress>{}; },
                                       QHostAddress::LocalHost);
            TypePort(dialog, QString::number(FreePort()));
            QTest::mouseClick(Find<QCheckBox>(&dialog, "chkShare"), Qt::LeftButton);
            QCOMPARE(problem->text(), QString("This computer is on no network. Connect it to the network the "
                                              "players' devices are on."));
            QVERIFY(!W().sharing().On());
        });
    }

    // The popup makes the combatant's own link once; New Link revokes it for another; the link
    // opens that combatant's card.
    void aPlayersLinkComesFromThePopup() {
        AddCombatants({"Orc", "Tomas"});
        // TurnOn returns an empty text on success.
        QCOMPARE(W().sharing().TurnOn(FreePort()), std::string());
        const auto port = static_cast<quint16>(W().sharing().Port());
        QListWidget& list = *W().editor().lisCombatants;
        QMenu& popup = *M().combatant;
        // Opens the link dialog for the second row, Tomas, each time it is called, runs work
        // inside it and closes it.
        const auto openLink = [&](const std::function<void(QDialog&)>& work) {
            QStringList problems;
            AnswerDialog(
                "frmPlayerLink",
                [&](QDialog& dialog) {
                    work(dialog);
                    QTest::mouseClick(Find<QPushButton>(&dialog, "cmdClose"), Qt::LeftButton);
                },
                problems);
            // The rectangle is in the viewport's coordinates, so the mouse events below go to the
            // viewport and not to the list itself.
            const QPoint at = list.visualItemRect(list.item(1)).center();
            QTest::mousePress(list.viewport(), Qt::RightButton, {}, at);
            QTest::mouseRelease(list.viewport(), Qt::RightButton, {}, at);
            // The entry's place in the popup is asked for only once the popup is on screen.
            QTRY_VERIFY(popup.isVisible());
            QTest::mouseClick(&popup, Qt::LeftButton, {}, popup.actionGeometry(M().mnuPlayerLink).center());
            QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
        };
        std::string first;
        openLink([&](QDialog& dialog) {
            // Read while the dialog is open: opening it is what gave Tomas a token.
            first = B().combatant(2).PlayerToken;
            QVERIFY(!first.empty());
            QCOMPARE(Find<QLabel>(&dialog, "lblPlayerAddress")->text(),
                     QString("http://127.0.0.1:%1/%2/").arg(port).arg(QString::fromStdString(first)));
            QVERIFY(Find<QLabel>(&dialog, "lblPlayerName")->text().startsWith("Tomas's own page"));
            // Sharing is on and Tomas is not hidden, so there is nothing to note; the end of this
            // test brings up both cases.
            QVERIFY(!Find<QLabel>(&dialog, "lblPlayerNote")->isVisibleTo(&dialog));
            QCOMPARE(Find<QrLabel>(&dialog, "lblPlayerQrCode")->Code(),
                     Find<QLabel>(&dialog, "lblPlayerAddress")->text());
        });
        // Only the combatant whose dialog was opened gets a token; the Orc has none.
        QVERIFY(B().combatant(1).PlayerToken.empty());
        const auto card = AskPage(port, GetRequest("/" + first + "/state"));
        QVERIFY(card->Body().contains("\"name\":\"Tomas\""));
        // Opened again, the same link; New Link gives another and the old one leads nowhere.
        std::string second;
        openLink([&](QDialog& dialog) {
            // Opening the dialog a second time must not replace a link the player may already be
            // using.
            QCOMPARE(B().combatant(2).PlayerToken, first);
            QTest::mouseClick(Find<QPushButton>(&dialog, "cmdNewLink"), Qt::LeftButton);
            second = B().combatant(2).PlayerToken;
            QVERIFY(second != first);
            QVERIFY(
                Find<QLabel>(&dialog, "lblPlayerAddress")->text().contains(QString::fromStdString(second)));
        });
        QCOMPARE(AskPage(port, GetRequest("/" + first + "/state"))->Status(), 404);
        QCOMPARE(AskPage(port, GetRequest("/" + second + "/state"))->Status(), 200);
        // Replacing a link goes into the history as a command that can be undone, with the
        // combatant's name in its caption.
        QCOMPARE(ComputeHistoryCommandStates(&W().history()).undoCaption,
                 std::string("Undo New Link (Tomas)"));

        // Off, the dialog says how to turn it on; hidden, that the page shows nothing of it.
        W().sharing().TurnOff();
        // The call names no combatant; the note checked below shows that it reached Tomas.
        W().Run(SetHiddenFromPlayers, true);
        openLink([&](QDialog& dialog) {
            const QString note = Find<QLabel>(&dialog, "lblPlayerNote")->text();
            QVERIFY(note.contains("Hidden from the players"));
            QVERIFY(note.contains("Sharing is off: View > Share with Players... turns it on."));
        });
    }

    // A command through the window reaches an open page as it ends.
    void anOpenPageFollowsTheWindow() {
        AddCombatants({"Tomas", "Orc"});
        QCOMPARE(W().sharing().TurnOn(FreePort()), std::string());
        PageClient page(static_cast<quint16>(W().sharing().Port()));
        QVERIFY(page.Connected());
        page.Send(GetRequest("/" + W().sharing().CommonToken() + "/events"));
        // The Orc has to be seen on the page first, otherwise its absence later would prove
        // nothing.
        QTRY_VERIFY(page.received.contains("\"text\":\"Orc\""));
        QListWidget& list = *W().editor().lisCombatants;
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(1)).center());
        // List item 1 is row 2 of the battle, the Orc, which the menu command below acts on.
        QCOMPARE(SelectedRow(B()), 2);
        // Drops the first state, which names the Orc, so that the checks below see only what the
        // command sent.
        page.received.clear();
        QVERIFY(ClickMenuEntry(*W().menuBar(), *M().combatant, *M().mnuHideFromPlayers));
        // An update must have arrived before the next check, as an empty buffer would also contain
        // no Orc. Server-sent events put "data: " before their content.
        QTRY_VERIFY(page.received.contains("data: {"));
        QVERIFY(!page.received.contains("Orc"));
        // Tomas is still there, so the update hides one combatant and does not just send an empty
        // page.
        QVERIFY(page.received.contains("\"text\":\"Tomas\""));
    }
};

}  // namespace vesk

// The clipboard, dialogs and widgets need the QApplication that QTEST_MAIN creates; the moc
// include follows because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(vesk::ShareDialogTest)
#include "ShareDialogTest.moc"
