#include "actions/EffectEditing.h"
#include "actions/ListOps.h"
#include "actions/RefreshFetch.h"
#include "actions/TakeSaveNothing.h"
#include "engine/Battle.h"
#include "engine/LogText.h"
#include "engine/TextCut.h"
#include "ui/AttackDialog.h"
#include "ui/BattleBar.h"
#include "ui/BonusPenaltyDialog.h"
#include "ui/CombatantEditor.h"
#include "ui/DamageDialog.h"
#include "ui/ElidedLabel.h"
#include "ui/EventsDialog.h"
#include "ui/InterruptDialog.h"
#include "ui/MainWindow.h"
#include "ui/MoveDialog.h"
#include "ui/Mirror.h"
#include "ui/SurpriseDialog.h"
#include "ui/support/DialogAnswers.h"

#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QToolTip>
#include <QTreeView>

#include <functional>
#include <string>
#include <memory>
#include <set>

namespace vesk::test {

namespace {

// The room a line box gives its text: its contents less the text margins and the two pixels it
// keeps clear on each side.
int TextRoom(QLineEdit& box) {
    QStyleOptionFrame option;
    option.initFrom(&box);
    option.rect = box.rect();
    option.lineWidth =
        box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &box) : 0;
    const QRect contents = box.style()->subElementRect(QStyle::SE_LineEditContents, &option, &box);
    const QMargins margins = box.textMargins();
    return contents.width() - margins.left() - margins.right() - 2 * 2;
}

// The boxes of the program that take words, not numbers.
const std::set<QString> kTextBoxes = {"txtName", "txtAttacks", "txtDescription"};

}  // namespace

class LongTextsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Every number box shows -32768 whole, at the default font and at one a size larger (and a
    // box is no longer scrolled with the cursor past the last digit).
    void everyNumberBoxHoldsTheWidestNumber_data() {
        QTest::addColumn<double>("larger");
        QTest::newRow("default font") << 0.0;
        QTest::newRow("one size larger") << 1.0;
    }
    void everyNumberBoxHoldsTheWidestNumber() {
        QFETCH(double, larger);
        const QFont before = QApplication::font();
        QFont font = before;
        font.setPointSizeF(font.pointSizeF() + larger);
        QApplication::setFont(font);

        std::vector<std::unique_ptr<QWidget>> windows;
        windows.push_back(std::make_unique<MainWindow>());
        windows.push_back(std::make_unique<AttackDialog>());
        windows.push_back(std::make_unique<DamageDialog>());
        windows.push_back(std::make_unique<MoveDialog>());
        windows.push_back(std::make_unique<EventsDialog>());
        windows.push_back(std::make_unique<InterruptDialog>());
        windows.push_back(std::make_unique<BonusPenaltyDialog>());
        windows.push_back(std::make_unique<SurpriseDialog>());
        int checked = 0;
        QStringList narrow;
        for (const auto& window : windows) {
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
            for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
                if (kTextBoxes.count(box->objectName()) != 0 || !box->isVisibleTo(window.get())) continue;
                const int wanted = QFontMetrics(box->font()).horizontalAdvance(QStringLiteral("-32768")) + 1;
                if (TextRoom(*box) < wanted) {
                    const QWidget* named = box->objectName().isEmpty() ? box->parentWidget() : box;
                    narrow << QString("%1 %2 (%3 < %4)")
                                  .arg(window->objectName(), named->objectName())
                                  .arg(TextRoom(*box))
                                  .arg(wanted);
                }
                ++checked;
            }
        }
        QApplication::setFont(before);
        QVERIFY2(narrow.isEmpty(), qPrintable(narrow.join(", ")));
        QVERIFY(checked > 40);
    }

    // A text longer than its label is cut with "…" and shown whole in the label's tooltip; the
    // label keeps the whole text, which Take logs.
    void aLongEventIsElidedWithItsWholeTextAsTooltip() {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Battle& battle = window.battle();
        battle.Prefs.AutoSave = false;
        const std::string text =
            "Reinforcements arrive from the north gate: twelve orcs with spears, two trolls with clubs "
            "and the shaman of the Black Hand, who curses everyone in sight";
        battle.EventCount = 1;
        battle.event(1) = BattleEvent{5, text};
        battle.State.Phase = 0;
        window.Run(Refresh);

        QApplication::processEvents();
        if (const QString dir = qEnvironmentVariable("VESK_SCREENSHOT_DIR"); !dir.isEmpty())
            window.grab().save(dir + "/long-event.png");

        auto* label = qobject_cast<ElidedLabel*>(window.battleBar().lblAction);
        QVERIFY(label != nullptr);
        QCOMPARE(label->text(), QString::fromStdString(text));
        const QString shown = label->ShownText();
        QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
        QVERIFY(QString::fromStdString(text).startsWith(shown.chopped(1)));
        QVERIFY(label->fontMetrics().horizontalAdvance(shown) <= label->contentsRect().width());

        QHelpEvent hover(QEvent::ToolTip, QPoint(5, 5), label->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(label, &hover);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QString::fromStdString(text));
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());

        // A text that fits is shown as it is and has no tooltip to add.
        battle.event(1).Description = "Gate opens";
        window.Run(Refresh);
        QCOMPARE(label->ShownText(), QStringLiteral("Gate opens"));
        QApplication::sendEvent(label, &hover);
        QVERIFY(!QToolTip::isVisible());

        battle.event(1).Description = text;
        window.Run(Refresh);
        Take(window.context());
        QVERIFY(battle.State.LogText.Text().find(text + ".") != std::string::npos);
    }

    // A name longer than the combatant list ends in "…" (the rows are as wide as the list) and
    // is read whole in the row's tooltip, typed or shown after a command.
    void aLongNameInTheListIsReadInItsTooltip() {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* list = window.findChild<QListWidget*>("lisCombatants");
        auto* add = window.findChild<QPushButton*>("cmdNew");
        QVERIFY(list != nullptr && add != nullptr);
        QTest::mouseClick(add, Qt::LeftButton);
        auto* name = window.findChild<QLineEdit*>("txtName");
        name->selectAll();
        const QString longName = "Gorbag, captain of the Tower of Cirith Ungol and keeper of its gate";
        QTest::keyClicks(name, longName);
        QCOMPARE(list->item(0)->toolTip(), longName);
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), longName);
        QCOMPARE(list->item(0)->toolTip(), longName);
        QVERIFY(list->fontMetrics().horizontalAdvance(longName) > list->viewport()->width());
        QCOMPARE(list->visualItemRect(list->item(0)).width(), list->visualItemRect(list->item(1)).width());
    }

    // What a one-line widget and a box show of a text: its start, never a character split, and
    // "…" exactly when something was left out.
    void textsAreCutAtACharacterWithASign_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("characters");
        QTest::addColumn<bool>("whole");
        QTest::newRow("short") << "Grûk" << 4 << true;
        QTest::newRow("exactly the most a line holds") << QString(1000, QChar(0xE9)) << 1000 << true;
        QTest::newRow("one more") << QString(1001, QChar(0xE9)) << 1000 << false;
        QTest::newRow("as much as a view holds") << QString(3000, QChar(0xE9)) << 1000 << false;
        QTest::newRow("one more than a view holds") << QString(3001, QChar(0xE9)) << 1000 << false;
        QTest::newRow("a megabyte of letters beyond the basic plane")
            << QString::fromUcs4(std::u32string(300000, U'\U0001F600').c_str()) << 1000 << false;
    }
    void textsAreCutAtACharacterWithASign() {
        QFETCH(QString, text);
        QFETCH(int, characters);
        QFETCH(bool, whole);
        const std::string utf8 = text.toStdString();
        const QString shown = LineToShow(utf8);
        QCOMPARE(LineToShow(text), shown);
        QCOMPARE(LineBoxText(utf8).whole, whole);
        QCOMPARE(LineBoxText(utf8).text, shown);
        const QString kept = whole ? shown : shown.chopped(1);
        QCOMPARE(kept.toUcs4().size(), characters);
        QVERIFY(text.startsWith(kept));
        QCOMPARE(shown.endsWith(QChar(0x2026)), !whole);
        QVERIFY(ToolTipToShow(utf8).size() >= shown.size());
        // A view may hold only the start of a long text: it shows exactly what the whole shows.
        QCOMPARE(LineToShow(ShownStart(utf8)), shown);
        QCOMPARE(ToolTipToShow(ShownStart(utf8)), ToolTipToShow(utf8));
        QVERIFY(ShownStart(utf8).size() <= 4 * kShownCharacters + 3);
    }

    // The notes box holds notes up to a length, in paragraphs that are not too long; longer notes
    // are shown cut, paragraph by paragraph, with "…" at each cut.
    void notesAreCutByParagraphAndInAll_data() {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<int>("cuts");
        QTest::newRow("a kilobyte") << QString(1024, 'n') << true << 0;
        QTest::newRow("twenty paragraphs of a thousand") << (QString(1000, 'n') + '\n').repeated(20) << true << 0;
        QTest::newRow("300 KB on one line") << QString(300 * 1024, 'n') << false << 1;
        QTest::newRow("one long paragraph among short ones")
            << "Short.\n" + QString(5000, 'n') + "\nShort again." << false << 1;
        QTest::newRow("a hundred paragraphs of three thousand")
            << (QString(3000, 'n') + '\n').repeated(100) << false << 1;
    }
    void notesAreCutByParagraphAndInAll() {
        QFETCH(QString, notes);
        QFETCH(bool, whole);
        QFETCH(int, cuts);
        const BoxText box = NotesBoxText(notes.toStdString());
        QCOMPARE(box.whole, whole);
        QCOMPARE(box.text.count(QChar(0x2026)), cuts);
        if (whole) QCOMPARE(box.text, notes);
        QVERIFY(box.text.size() <= 64000 + 100);
        for (const QString& paragraph : box.text.split('\n')) QVERIFY(paragraph.size() <= 4001);
        // What is shown is the notes' start, paragraph by paragraph.
        const QStringList shown = box.text.split('\n');
        const QStringList all = notes.split('\n');
        for (int i = 0; i < shown.size(); ++i) {
            QString line = shown[i];
            if (line.endsWith(QChar(0x2026))) line.chop(1);
            QVERIFY(all[i].startsWith(line));
        }
    }

    // A name of a megabyte, as a battle file may hold one: every view shows its start and stays
    // fast, the name box shows it cut and takes no typing, and the record keeps the whole name.
    void aNameOfAMegabyteIsShownCutAndKeptWhole() {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Battle& battle = window.battle();
        battle.Prefs.AutoSave = false;
        battle.Prefs.PromptForLogActions = false;
        QVERIFY(NewCombatant(window.context()));
        QVERIFY(NewCombatant(window.context()));
        std::string name;
        while (name.size() < (1 << 20)) name += "Zarathustrine ";
        for (int row : {1, 2}) battle.combatant(row).CurHp = battle.combatant(row).OptHp = 20;
        battle.combatant(1).Name = name;
        battle.combatant(2).NextAction = 9;
        battle.State.Phase = 0;
        window.Run(SelectCombatant, 0);
        QTest::mouseClick(window.battleBar().cmdRefresh, Qt::LeftButton);
        QCOMPARE(battle.State.Acting_Combatant, 1);

        CombatantEditor& editor = window.editor();
        const QString start = QString::fromStdString(name.substr(0, 1000));
        for (const QString& shown : {editor.lisCombatants->item(0)->text(), editor.cmbParryAt->itemText(1),
                                     window.battleBar().lblAction->text(), editor.txtName->text()}) {
            QCOMPARE(shown, start + QChar(0x2026));
        }
        QVERIFY(editor.lisCombatants->item(0)->toolTip().size() < 4000);
        // The timeline's line of the one who acts, in its text and its tooltip.
        const QAbstractItemModel& timeline = *window.findChild<QTreeView*>("lisTimeline")->model();
        int named = 0;
        for (int row = 0; row < timeline.rowCount(); ++row) {
            const QModelIndex what = timeline.index(row, 1);
            if (!what.data().toString().startsWith("Zarathustrine")) continue;
            ++named;
            QCOMPARE(what.data().toString(), start + QChar(0x2026));
            QVERIFY(what.data(Qt::ToolTipRole).toString().size() < 4000);
        }
        QVERIFY(named > 0);
        QVERIFY(editor.txtName->isReadOnly());
        QVERIFY(!editor.txtName->toolTip().isEmpty());

        editor.txtName->setFocus();
        QTest::keyClicks(editor.txtName, "x");
        QTest::keyClick(editor.txtName, Qt::Key_Backspace);
        QTest::mouseClick(window.battleBar().cmdTake, Qt::LeftButton);
        QCOMPARE(battle.combatant(1).Name, name);
        // The log names the combatant by the start of the name, as the history does.
        QVERIFY(battle.State.LogText.Text().find(EscapeLogText(LogName(name)) + " took an action.") !=
                std::string::npos);
        QVERIFY(battle.State.LogText.size() < 4000);

        // A question that quotes the name shows its start.
        QString asked;
        test::AnswerNextMessageBox("&No", &asked);
        window.Run(SelectCombatant, 0);
        QTest::mouseClick(editor.cmdDelete, Qt::LeftButton);
        QVERIFY2(asked.startsWith("Really delete Zarathustrine") && asked.size() < 4000, qPrintable(asked.left(80)));
        QCOMPARE(battle.CombatantCount, std::int16_t{2});

        // The other combatant's name box takes typing again.
        window.Run(SelectCombatant, 1);
        QVERIFY(!editor.txtName->isReadOnly());
        QVERIFY(editor.txtName->toolTip().isEmpty());
        editor.txtName->selectAll();
        QTest::keyClicks(editor.txtName, "Orc");
        QCOMPARE(battle.combatant(2).Name, std::string("Orc"));
        QCOMPARE(battle.combatant(1).Name, name);
    }

    // A must-parry list of 300 KB, as a file may hold it, shows its first entries and "…" for the
    // rest; "-" on the "…" line takes nothing, on an entry that entry.
    void aLongEffectListShowsItsStart() {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Battle& battle = window.battle();
        QVERIFY(NewCombatant(window.context()));
        std::string list;
        for (int i = 1; list.size() < 300 * 1024; ++i) list += "-" + std::to_string(i) + " 2,";
        battle.combatant(1).MustParry = list;
        window.Run(SelectCombatant, 0);
        QListWidget* shown = window.editor().lisMustParry;
        QCOMPARE(shown->count(), kShownEffectLines + 1);
        QCOMPARE(shown->item(0)->text(), QStringLiteral("-1 (2 rnds)"));
        QCOMPARE(shown->item(kShownEffectLines)->text(), QString(QChar(0x2026)));
        QVERIFY(window.editor().cmdMPMinus->isEnabled());
        const auto click = [shown](int row) {
            shown->scrollToItem(shown->item(row));
            const QPoint centre = shown->visualItemRect(shown->item(row)).center();
            QTest::mouseClick(shown->viewport(), Qt::LeftButton, {}, centre);
            QCOMPARE(shown->currentRow(), row);
        };
        click(kShownEffectLines);
        QTest::mouseClick(window.editor().cmdMPMinus, Qt::LeftButton);
        QCOMPARE(battle.combatant(1).MustParry, list);
        click(0);
        QTest::mouseClick(window.editor().cmdMPMinus, Qt::LeftButton);
        QCOMPARE(battle.combatant(1).MustParry, list.substr(list.find(',') + 1));
        QCOMPARE(shown->item(0)->text(), QStringLiteral("-2 (2 rnds)"));
        QCOMPARE(shown->count(), kShownEffectLines + 1);
    }

    // Notes of 300 KB on one line are shown cut in a box that takes no typing, and whole in the
    // record; notes of ordinary length are edited as always.
    void notesTooLongForTheBoxAreShownCutAndKeptWhole() {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Battle& battle = window.battle();
        QVERIFY(NewCombatant(window.context()));
        QVERIFY(NewCombatant(window.context()));
        std::string notes;
        while (notes.size() < 300 * 1024) notes += "fights with a notched scimitar, fears fire; ";
        battle.combatant(1).Notes = notes;
        battle.combatant(2).Notes = "Limps.";
        window.Run(SelectCombatant, 0);
        QPlainTextEdit* box = window.editor().txtNotes;
        QVERIFY(box->isReadOnly());
        QVERIFY(!box->toolTip().isEmpty());
        const QString shown = box->toPlainText();
        QCOMPARE(shown, NotesBoxText(notes).text);
        QVERIFY(shown.size() < 5000);
        box->setFocus();
        QTest::keyClicks(box, "x");
        QCOMPARE(battle.combatant(1).Notes, notes);

        window.Run(SelectCombatant, 1);
        QVERIFY(!box->isReadOnly());
        QCOMPARE(box->toPlainText(), QString("Limps."));
        box->moveCursor(QTextCursor::End);
        QTest::keyClicks(box, " Badly.");
        QCOMPARE(battle.combatant(2).Notes, std::string("Limps. Badly."));
        window.Run(SelectCombatant, 0);
        QCOMPARE(box->toPlainText(), shown);
        QCOMPARE(battle.combatant(1).Notes, notes);
    }
};

}  // namespace vesk::test

QTEST_MAIN(vesk::test::LongTextsTest)
#include "LongTextsTest.moc"
