#include "actions/Viewer.h"
#include "engine/Battle.h"
#include "engine/Log.h"
#include "reports/RtfDocument.h"
#include "support/Fixture.h"
#include "support/LogRtf.h"
#include "ui/PagePrinter.h"
#include "ui/Printing.h"
#include "ui/Progress.h"
#include "ui/ReportViewer.h"
#include "ui/RichTextView.h"
#include "ui/support/DialogAnswers.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QWheelEvent>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace vesk::test {

// A fake screen whose viewer is the real dialog.
class ViewerScreen : public FakeScreen {
public:
    ReportViewer viewer;
    bool ShowReportViewer(const std::string& title, const std::string& rtf, bool offerClearLog) override {
        calls.push_back("ShowReportViewer: " + title);
        return viewer.Run(QString::fromStdString(title), rtf, offerClearLog);
    }
};

struct ViewerFixture {
    Battle battle;
    ViewerScreen screen;
    ScriptedDice dice;
    CommandContext context{{battle, screen, dice, {}}, screen};
};

// The runs of one paragraph as the view draws them: text, bold, point size.
struct Fragment {
    QString text;
    bool bold;
    double points;
};
std::vector<Fragment> Fragments(RichTextView& view, int paragraph) {
    std::vector<Fragment> fragments;
    const QTextLayout& layout = view.Layout(paragraph);
    for (const QTextLayout::FormatRange& range : layout.formats()) {
        const QFont font = range.format.font();
        fragments.push_back({layout.text().mid(range.start, range.length), font.bold(), font.pointSizeF()});
    }
    return fragments;
}

// Drags the mouse from the start of one paragraph to the end of another, as a person selects.
void SelectByMouse(RichTextView& view, int from, int to) {
    const QRectF first = view.ParagraphRect(from);
    const QRectF last = view.ParagraphRect(to);
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, first.topLeft().toPoint() + QPoint(0, 2));
    QTest::mouseMove(view.viewport(), (first.center() + last.center()).toPoint() / 2);
    QTest::mouseMove(view.viewport(), last.bottomRight().toPoint() - QPoint(0, 2));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, last.bottomRight().toPoint() - QPoint(0, 2));
}

// Answers the viewer once it is the modal dialog, passing over the progress dialog before it.
void AnswerViewer(std::function<void(QWidget*)> answer) {
    AnswerNextModal([answer](QWidget* modal) {
        if (modal->objectName() == QStringLiteral("frmDamageReport"))
            answer(modal);
        else
            QTimer::singleShot(0, [answer] { AnswerViewer(answer); });
    });
}

// Makes the progress dialog show at once, and notes what it said; with `cancel`, presses its
// Cancel button as soon as it shows, as a person would who changed their mind.
class ProgressWatch : public QObject {
public:
    explicit ProgressWatch(bool cancel) : cancel_(cancel) {
        Progress::SetMinimumDuration(std::chrono::milliseconds(0));
        qApp->installEventFilter(this);
    }
    ~ProgressWatch() override {
        qApp->removeEventFilter(this);
        Progress::SetMinimumDuration(std::chrono::milliseconds(500));
    }
    QStringList labels;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<QProgressDialog*>(watched);
        if (dialog == nullptr || event->type() != QEvent::Show) return false;
        labels.append(dialog->labelText());
        if (cancel_) {
            QPointer<QProgressDialog> shown(dialog);
            // Clicked once the dialog is on the screen, while the work goes on.
            QMetaObject::invokeMethod(
                dialog,
                [shown] {
                    if (shown) QTest::mouseClick(Find<QPushButton>(shown, "cmdCancel"), Qt::LeftButton);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool cancel_;
};

// Runs checks on the next modal dialog, then closes it with `close` even when a check failed,
// so that a failing check never leaves the test waiting on an open dialog.
void CheckModal(std::function<void(QWidget*)> checks, std::function<void(QWidget*)> close) {
    AnswerNextModal([checks, close](QWidget* modal) {
        checks(modal);
        if (modal->isVisible()) close(modal);
    });
}

class ReportViewerTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void logShowsBoldPhaseNumbersAtEightAndAHalfPoints() {
        ViewerFixture f;
        f.battle.State.Phase = 12;
        AppendLog(f.context, "Fred saved an action.");
        AppendLogDetail(f.context, "Orc bled 6 Hp.");
        const std::string log = f.battle.State.LogText.Text();

        bool checked = false;
        CheckModal(
            [&](QWidget* modal) {
                QCOMPARE(modal->objectName(), QStringLiteral("frmDamageReport"));
                QCOMPARE(modal->windowTitle(), QStringLiteral("Combat Log"));
                auto* view = Find<RichTextView>(modal, "rtbDamageReport");
                QVERIFY(Find<QPushButton>(modal, "cmdClearLog")->isVisible());
                QVERIFY(Find<QPushButton>(modal, "cmdClearLog")->isEnabled());
                QCOMPARE(Find<QPushButton>(modal, "cmdPrint")->text(), QStringLiteral("Print..."));
                QVERIFY(HoldsFocus(*Find<QPushButton>(modal, "cmdOK")));
                QCOMPARE(view->Rtf(), RtfDocument(log));

                QCOMPARE(view->Layout(0).text(), QStringLiteral("12: Fred saved an action."));
                const std::vector<Fragment> runs = Fragments(*view, 0);
                QCOMPARE(runs.size(), std::size_t{2});
                QCOMPARE(runs[0].text, QStringLiteral("12"));
                QVERIFY(runs[0].bold);
                QCOMPARE(runs[0].points, 8.5);
                QVERIFY(!runs[1].bold);
                QCOMPARE(runs[1].points, 8.5);
                QCOMPARE(view->Layout(1).text(), QStringLiteral("  Orc bled 6 Hp."));
                QVERIFY(!Fragments(*view, 1).front().bold);

                // For a look at the dialog: VESK_KEEP_GRAB=/path/viewer.png.
                if (qEnvironmentVariableIsSet("VESK_KEEP_GRAB"))
                    modal->grab().save(qEnvironmentVariable("VESK_KEEP_GRAB"));
                checked = true;
            },
            [](QWidget* modal) { Find<QPushButton>(modal, "cmdOK")->click(); });
        ShowLog(f.context);
        QVERIFY(checked);
        QCOMPARE(f.battle.State.LogText.Text(), log);
    }

    // The newest lines are the ones the game master opens the log for; what was shown is let go
    // once the viewer closes.
    void logOpensAtItsEndAndLetsItGoWhenClosed() {
        ViewerFixture f;
        for (int phase = 1; phase <= 300; ++phase) {
            f.battle.State.Phase = phase;
            AppendLog(f.context, "Fred swings at the orc captain and misses by a hair.");
        }
        bool checked = false;
        CheckModal(
            [&](QWidget* modal) {
                auto* view = Find<RichTextView>(modal, "rtbDamageReport");
                QScrollBar* scroll = view->verticalScrollBar();
                QVERIFY(scroll->maximum() > 0);
                QCOMPARE(scroll->value(), scroll->maximum());
                // The last entry stands whole at the foot; the document's closing empty line
                // is below it.
                const int last = view->ParagraphCount() - 2;
                QCOMPARE(view->Layout(last).text(),
                         QStringLiteral("300: Fred swings at the orc captain and misses by a hair."));
                const QRectF lastEntry = view->ParagraphRect(last);
                QVERIFY(!lastEntry.isEmpty());
                QVERIFY(lastEntry.top() >= 0);
                QVERIFY(view->ParagraphRect(last + 1).bottom() <= view->viewport()->height());
                QVERIFY(view->ParagraphRect(last + 1).bottom() > view->viewport()->height() - 2);
                QVERIFY(view->ParagraphRect(0).isEmpty());
                checked = true;
            },
            [](QWidget* modal) { Find<QPushButton>(modal, "cmdOK")->click(); });
        ShowLog(f.context);
        QVERIFY(checked);
        auto* view = Find<RichTextView>(&f.screen.viewer, "rtbDamageReport");
        QCOMPARE(view->ParagraphCount(), 0);
        QVERIFY(view->Rtf().empty());
    }

    // The keys and the wheel scroll as in a text box, by lines, also through one paragraph
    // taller than the view; the mouse selects and Ctrl+C copies what it selected.
    void theViewScrollsSelectsAndCopies() {
        RichTextView view;
        view.resize(441, 281);
        std::string log;
        for (int phase = 1; phase <= 60; ++phase) log += test::LogEntry(phase, "Fred waits.");
        std::string longName;
        for (int word = 0; word < 400; ++word) longName += "Grimbold ";
        log += test::LogEntryStart(61) + longName + "waits.\\par ";
        view.SetRtf(RtfDocument(log));
        view.show();
        const int longEntry = 60;
        QVERIFY(view.ParagraphRect(longEntry).height() > 2 * view.viewport()->height());

        QTest::keyClick(&view, Qt::Key_Home);
        QCOMPARE(view.ParagraphRect(0).top(), 0.0);
        const double line = view.ParagraphRect(1).top() - view.ParagraphRect(0).top();
        QTest::keyClick(&view, Qt::Key_Down);
        QCOMPARE(view.ParagraphRect(1).top(), 0.0);
        QTest::keyClick(&view, Qt::Key_PageDown);
        QVERIFY(view.ParagraphRect(1).isEmpty());
        QWheelEvent wheel(QPointF(20, 20), view.viewport()->mapToGlobal(QPointF(20, 20)), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        const int inSight = view.verticalScrollBar()->value() + 2;
        const double before = view.ParagraphRect(inSight).top();
        QVERIFY(before > 0);
        QApplication::sendEvent(view.viewport(), &wheel);
        QCOMPARE(view.ParagraphRect(inSight).top(), before + QApplication::wheelScrollLines() * line);

        // Into the long paragraph, line by line.
        while (view.ParagraphRect(longEntry).isEmpty() || view.ParagraphRect(longEntry).top() > 0)
            QTest::keyClick(&view, Qt::Key_Down);
        const double top = view.ParagraphRect(longEntry).top();
        QTest::keyClick(&view, Qt::Key_Down);
        QCOMPARE(view.ParagraphRect(longEntry).top(), top - line);
        QTest::keyClick(&view, Qt::Key_End);
        QCOMPARE(view.verticalScrollBar()->value(), view.verticalScrollBar()->maximum());
        QVERIFY(view.ParagraphRect(longEntry).bottom() <= view.viewport()->height());
        QVERIFY(view.ParagraphRect(longEntry).top() < 0);

        QTest::keyClick(&view, Qt::Key_Home);
        SelectByMouse(view, 2, 3);
        QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("3: Fred waits.\n4: Fred waits."));
        QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), view.PlainText());
        QVERIFY(view.PlainText().startsWith(QStringLiteral("1: Fred waits.\n2: Fred waits.\n")));
    }

    // A document of one paragraph taller than the view, as a damage report of one combatant with
    // a very long name, still shows a scroll bar that goes from its top to its end.
    void oneTallParagraphStillScrolls() {
        RichTextView view;
        view.resize(441, 281);
        std::string name;
        for (int word = 0; word < 400; ++word) name += "Grimbold ";
        view.SetRtf("{\\rtf1\\b " + name + "\\plain : Hp 12 out of 30 [40%]}");
        view.show();
        QCOMPARE(view.ParagraphCount(), 1);
        QScrollBar* scroll = view.verticalScrollBar();
        QVERIFY(scroll->maximum() > 0);
        QCOMPARE(scroll->value(), scroll->maximum());
        QVERIFY(view.ParagraphRect(0).top() < 0);
        QCOMPARE(view.ParagraphRect(0).bottom(), double(view.viewport()->height()));
        QTest::keyClick(scroll, Qt::Key_Home);
        QCOMPARE(scroll->value(), 0);
        QCOMPARE(view.ParagraphRect(0).top(), 0.0);
        QTest::keyClick(scroll, Qt::Key_End);
        QCOMPARE(view.ParagraphRect(0).bottom(), double(view.viewport()->height()));
    }

    // Once the viewer has let its document go, the view takes every key and click as before.
    void anEmptyViewTakesKeysAndClicks() {
        RichTextView view;
        view.resize(441, 281);
        view.SetRtf(RtfDocument(test::LogEntry(1, "Fred waits.")));
        view.Clear();
        view.show();
        for (Qt::Key key :
             {Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_End, Qt::Key_Home})
            QTest::keyClick(&view, key);
        QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        SelectByMouse(view, 0, 0);
        QCOMPARE(view.ParagraphCount(), 0);
        QVERIFY(!view.HasSelection());
        QCOMPARE(view.PlainText(), QString());
    }

    // A log long enough to take a while shows how far the reading has got; Cancel leaves the
    // viewer closed and the log as it was, and letting it run shows the log whole.
    void readingALongLogCanBeCancelled_data() {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("Cancel") << true;
        QTest::newRow("let it run") << false;
    }
    void readingALongLogCanBeCancelled() {
        QFETCH(bool, cancel);
        ViewerFixture f;
        for (int phase = 1; phase <= 3000; ++phase) {
            f.battle.State.Phase = phase;
            AppendLog(f.context, "Fred swings at the orc captain and misses by a hair.");
        }
        const std::string log = f.battle.State.LogText.Text();
        ProgressWatch watch(cancel);
        bool viewerShown = false;
        int shownParagraphs = 0;
        if (!cancel)
            AnswerViewer([&](QWidget* modal) {
                viewerShown = true;
                shownParagraphs = Find<RichTextView>(modal, "rtbDamageReport")->ParagraphCount();
                Find<QPushButton>(modal, "cmdOK")->click();
            });
        ShowLog(f.context);
        QCOMPARE(watch.labels, QStringList{QStringLiteral("Reading the combat log...")});
        QCOMPARE(viewerShown, !cancel);
        QCOMPARE(shownParagraphs, cancel ? 0 : 3001);  // and the document's closing empty line
        QVERIFY(!f.screen.viewer.isVisible());
        QCOMPARE(f.battle.State.LogText.Text(), log);
        QCOMPARE(Find<RichTextView>(&f.screen.viewer, "rtbDamageReport")->ParagraphCount(), 0);
    }

    // Cancel while printing leaves the file printed to as it was, or leaves none; the view shows
    // what it showed.
    void printingCanBeCancelled_data() {
        QTest::addColumn<bool>("earlierFile");
        QTest::newRow("new file") << false;
        QTest::newRow("a file printed before") << true;
    }
    void printingCanBeCancelled() {
        QFETCH(bool, earlierFile);
        RichTextView view;
        view.resize(441, 281);
        std::string log;
        for (int phase = 1; phase <= 600; ++phase)
            log += test::LogEntry(phase, "Fred swings at the orc captain.");
        view.SetRtf(RtfDocument(log));
        view.show();
        QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
        const int scrolled = view.verticalScrollBar()->value();

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("log.pdf"));
        if (earlierFile) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("printed before");
        }
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        {
            ProgressWatch watch(true);
            PrintOnPrinter(view, printer, nullptr);
            QVERIFY(!watch.labels.isEmpty());
            QVERIFY(watch.labels.front().startsWith(QStringLiteral("Printing page ")));
        }
        QCOMPARE(QFile::exists(path), earlierFile);
        if (earlierFile) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("printed before"));
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), earlierFile ? 1 : 0);
        QCOMPARE(view.Rtf(), RtfDocument(log));
        QCOMPARE(view.SelectedText(), view.PlainText());
        QCOMPARE(view.verticalScrollBar()->value(), scrolled);

        // Printed again without Cancel, every page is there.
        ProgressWatch watch(false);
        PrintOnPrinter(view, printer, nullptr);
        QVERIFY(ReadPdf(path).pages >= 10);
    }

    void enterAndEscCloseWithoutClearing_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Esc") << int(Qt::Key_Escape);
    }
    void enterAndEscCloseWithoutClearing() {
        QFETCH(int, key);
        ViewerFixture f;
        f.battle.State.Phase = 3;
        AppendLog(f.context, "Fred took an action.");
        const std::string log = f.battle.State.LogText.Text();
        bool closedByKey = false;
        CheckModal(
            [&](QWidget* modal) {
                QTest::keyClick(modal, Qt::Key(key));
                closedByKey = !modal->isVisible();
            },
            [](QWidget* modal) { Find<QPushButton>(modal, "cmdOK")->click(); });
        ShowLog(f.context);
        QVERIFY(closedByKey);
        QCOMPARE(f.battle.State.LogText.Text(), log);
    }

    void clearLogLeavesTheClearedLine_data() {
        QTest::addColumn<int>("phase");
        QTest::newRow("at phase 37") << 37;
        QTest::newRow("after the battle has ended") << -1;
    }
    void clearLogLeavesTheClearedLine() {
        QFETCH(int, phase);
        ViewerFixture f;
        f.battle.State.Phase = 12;
        AppendLog(f.context, "Fred saved an action.");
        f.battle.State.Phase = phase;
        AnswerNextModal([](QWidget* modal) { Find<QPushButton>(modal, "cmdClearLog")->click(); });
        ShowLog(f.context);
        const std::string cleared =
            test::LogBold("Log cleared on phase " + std::to_string(phase) + ".") + "\\par ";
        QCOMPARE(f.battle.State.LogText.Text(), cleared);

        // Shown again: that one bold line, and "Clear Log" still offered; Close keeps it.
        bool checked = false;
        CheckModal(
            [&](QWidget* modal) {
                auto* view = Find<RichTextView>(modal, "rtbDamageReport");
                QCOMPARE(view->Layout(0).text(), QStringLiteral("Log cleared on phase %1.").arg(phase));
                QVERIFY(Fragments(*view, 0).size() == 1 && Fragments(*view, 0).front().bold);
                QVERIFY(Find<QPushButton>(modal, "cmdClearLog")->isVisible());
                checked = true;
            },
            [](QWidget* modal) { Find<QPushButton>(modal, "cmdOK")->click(); });
        ShowLog(f.context);
        QVERIFY(checked);
        QCOMPARE(f.battle.State.LogText.Text(), cleared);
    }

    void damageReportSharesTheViewerWithoutClearLog() {
        ViewerFixture f;
        const int row = ++f.battle.CombatantCount;
        f.battle.combatant(row).Name = "Fred";
        f.battle.combatant(row).CurHp = 12;
        f.battle.combatant(row).OptHp = 30;
        f.battle.State.Phase = 1;
        AppendLog(f.context, "Fred took an action.");

        AnswerNextModal([](QWidget* modal) { Find<QPushButton>(modal, "cmdOK")->click(); });
        ShowLog(f.context);
        bool checked = false;
        CheckModal(
            [&](QWidget* modal) {
                QCOMPARE(modal->windowTitle(), QStringLiteral("Damage Report"));
                QVERIFY(!Find<QPushButton>(modal, "cmdClearLog")->isVisible());
                QVERIFY(!Find<QPushButton>(modal, "cmdClearLog")->isEnabled());
                auto* view = Find<RichTextView>(modal, "rtbDamageReport");
                QCOMPARE(view->Layout(0).text(), QStringLiteral("Fred: Hp 12 out of 30 [40%]"));
                QVERIFY(Fragments(*view, 0).front().bold);
                checked = true;
            },
            [](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
        ShowDamageReport(f.context);
        QVERIFY(checked);
        CheckModal([&](QWidget* modal) { QVERIFY(Find<QPushButton>(modal, "cmdClearLog")->isVisible()); },
                   [](QWidget* modal) { Find<QPushButton>(modal, "cmdOK")->click(); });
        ShowLog(f.context);
        QCOMPARE(f.screen.CallsOf("ShowReportViewer").size(), std::size_t{3});
    }

    void printedPagesAreTwelvePointWithLinesUpToEightAndAThirdInches() {
        RichTextView view;
        view.resize(441, 281);
        std::string log;
        for (int phase = 1; phase <= 120; ++phase) {
            log += test::LogEntryStart(phase) + "Fred swings at the orc captain " +
                   "and the long wet grass of the ford, and keeps on talking about it for a while.\\par ";
        }
        const std::string document = RtfDocument(log);
        view.SetRtf(document);
        view.show();
        // What the game master sees: a selection, a scrolled view, the laid-out text.
        QTest::keyClick(&view, Qt::Key_Home);
        SelectByMouse(view, 3, 4);
        const QString selected = view.SelectedText();
        QVERIFY(selected.startsWith(QStringLiteral("4: Fred swings")));
        QTest::keyClick(&view, Qt::Key_PageDown);
        const int scrolled = view.verticalScrollBar()->value();
        QVERIFY(scrolled > 0);
        const QRectF inSight = view.ParagraphRect(scrolled + 1);
        QVERIFY(!inSight.isEmpty());

        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("log.pdf")));
        // A wide page, so that only the 12000-twip limit stops the lines.
        printer.setPageSize(QPageSize(QSizeF(11, 8.5), QPageSize::Inch));
        printer.setPageMargins(QMarginsF(1, 1, 1, 1), QPageLayout::Inch);
        PrintOnPrinter(view, printer, nullptr);

        const PdfSummary pdf = ReadPdf(printer.outputFileName());
        // For a look at the pages: VESK_KEEP_PDF=/path/log.pdf.
        if (qEnvironmentVariableIsSet("VESK_KEEP_PDF"))
            QFile::copy(printer.outputFileName(), qEnvironmentVariable("VESK_KEEP_PDF"));
        QVERIFY(pdf.pages >= 2);
        QVERIFY(!pdf.fontSizes.empty());
        for (double size : pdf.fontSizes) QCOMPARE(size, 12.0);
        // Text starts at the left margin and no line reaches past 8 1/3 inches from it.
        QVERIFY(pdf.rightmostTextInches > 8);
        QVERIFY(pdf.rightmostTextInches <= 1 + 12000.0 / 1440.0);

        // The view is exactly as it was: printing never touched it.
        QCOMPARE(view.Rtf(), document);
        QCOMPARE(view.SelectedText(), selected);
        QCOMPARE(view.verticalScrollBar()->value(), scrolled);
        QCOMPARE(view.ParagraphRect(scrolled + 1), inSight);
        const std::vector<Fragment> runs = Fragments(view, 0);
        QCOMPARE(runs.front().points, 8.5);
        QCOMPARE(runs.back().points, 8.5);
    }

    // A printer reports how near the edge it can print, often a few millimetres; the log keeps
    // at least 15 mm off every edge, its lines are no wider than what is left of the paper, and a
    // page ends with the last whole line that fits above the bottom margin.
    void printedTextStaysInsideTheMarginsOfTheRealPaper() {
        RichTextView view;
        std::string log;
        for (int phase = 1; phase <= 90; ++phase)
            log += test::LogEntryStart(phase) + "Fred swings at the orc captain " +
                   "and the long wet grass of the ford, and keeps on talking about it for a while.\\par ";
        view.SetRtf(RtfDocument(log));

        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("a4.pdf")));
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageMargins(QMarginsF(3.5, 3.5, 3.5, 3.5), QPageLayout::Millimeter);
        PrintOnPrinter(view, printer, nullptr);
        if (qEnvironmentVariableIsSet("VESK_KEEP_PDF"))
            QFile::copy(printer.outputFileName(), qEnvironmentVariable("VESK_KEEP_PDF"));

        const PdfSummary pdf = ReadPdf(printer.outputFileName());
        for (double size : pdf.fontSizes) QCOMPARE(size, 12.0);
        const std::vector<PrintedPage> pages = ReadPrintedPages(printer.outputFileName());
        QVERIFY(pages.size() >= 3);
        QCOMPARE(int(pages.size()), pdf.pages);
        constexpr double kMargin = 15 / 25.4 * 72;  // in points
        for (std::size_t number = 0; number < pages.size(); ++number) {
            const PrintedPage& page = pages[number];
            const QString where = QStringLiteral("page %1: ").arg(number + 1);
            QVERIFY2(!page.words.empty(), qPrintable(where + "no text"));
            QRectF ink = page.words.front().box;
            for (const PrintedWord& word : page.words) ink |= word.box;
            const auto says = [&](const char* edge, double room) {
                return qPrintable(where + edge + " margin " + QString::number(room / 72 * 25.4) + " mm");
            };
            QVERIFY2(ink.left() >= kMargin, says("left", ink.left()));
            QVERIFY2(ink.top() >= kMargin, says("top", ink.top()));
            QVERIFY2(page.width - ink.right() >= kMargin, says("right", page.width - ink.right()));
            QVERIFY2(page.height - ink.bottom() >= kMargin, says("bottom", page.height - ink.bottom()));
            // The lines do use the width, and every page but the last is filled down to its
            // foot: the next line would not have fitted above the bottom margin.
            QVERIFY2(page.width - ink.right() < kMargin + 72, says("right", page.width - ink.right()));
            const double lineHeight = page.words.front().box.height();
            if (number + 1 < pages.size())
                QVERIFY2(page.height - kMargin - ink.bottom() < lineHeight,
                         says("bottom", page.height - ink.bottom()));
        }
    }

    // A printer's job is laid out once without drawing, while Cancel can still stop it, and
    // then drawn: both times the pages break at the same lines.
    void layingOutWithoutDrawingBreaksThePagesAsPrintingDoes() {
        std::string log;
        for (int phase = 1; phase <= 200; ++phase)
            log += "\\b " + std::to_string(phase) + "\\plain\\f2\\fs24 : Fred swings at the orc captain " +
                   "and the long wet grass of the ford, and keeps on talking about it.\\par ";
        const std::string document = RtfDocument(log);
        QTemporaryDir dir;
        QPdfWriter writer(dir.filePath(QStringLiteral("pages.pdf")));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        const auto breaks = [&](QPainter* painter) {
            std::vector<int> firstParagraphs;
            const bool done = PrintRtfPages(document, painter, writer, 12000, [&](int, int paragraph, int) {
                firstParagraphs.push_back(paragraph);
                return true;
            });
            return done ? firstParagraphs : std::vector<int>{};
        };
        const std::vector<int> laidOut = breaks(nullptr);
        QPainter painter(&writer);
        const std::vector<int> printed = breaks(&painter);
        painter.end();
        QVERIFY(laidOut.size() >= 5);
        QCOMPARE(laidOut, printed);
        QCOMPARE(ReadPdf(dir.filePath(QStringLiteral("pages.pdf"))).pages, int(printed.size()) + 1);

        int told = 0;
        QVERIFY(!PrintRtfPages(document, nullptr, writer, 12000, [&](int, int, int) { return ++told < 3; }));
        QCOMPARE(told, 3);
    }

    void printErrorWhenTheJobCannotStart() {
        RichTextView view;
        const std::string document = RtfDocument(test::LogEntry(1, "x"));
        view.SetRtf(document);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QStringLiteral("/nonexistent-vesk-dir/sub/log.pdf"));
        QString seen;
        AnswerNextMessageBox(QStringLiteral("OK"), &seen);
        PrintOnPrinter(view, printer, nullptr);
        QCOMPARE(seen, QStringLiteral("Print Error: 2; The print job could not be started."));
        QCOMPARE(view.Rtf(), document);
    }

    void printDialogOffersTheSelectionOnlyWhenTextIsSelected_data() {
        QTest::addColumn<bool>("select");
        QTest::newRow("selection") << true;
        QTest::newRow("none") << false;
    }
    void printDialogOffersTheSelectionOnlyWhenTextIsSelected() {
        QFETCH(bool, select);
        ReportViewer viewer;
        RichTextView& view = *Find<RichTextView>(&viewer, "rtbDamageReport");
        view.SetRtf(RtfDocument(test::LogEntry(1, "Fred")));
        if (select) QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
        bool checked = false;
        CheckModal(
            [&](QWidget* modal) {
                auto* dialog = qobject_cast<QPrintDialog*>(modal);
                QVERIFY(dialog != nullptr);
                QCOMPARE(dialog->testOption(QAbstractPrintDialog::PrintSelection), select);
                QVERIFY(!dialog->testOption(QAbstractPrintDialog::PrintPageRange));
                QCOMPARE(dialog->printer()->printRange() == QPrinter::Selection, select);
                checked = true;
            },
            [](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
        Find<QPushButton>(&viewer, "cmdPrint")->click();
        QVERIFY(checked);
        QVERIFY(QApplication::activeModalWidget() == nullptr);  // a cancel shows no message
    }

    // \li1440 is one inch, on the screen and on paper alike.
    void leftIndentIsMeasuredInInchesOfTheDevice() {
        // On the screen an inch is the screen's logical inch.
        RichTextView shown;
        shown.resize(441, 281);
        shown.SetRtf("{\\rtf1\\li1440 far\\par\\pard near\\par}");
        const double indent = shown.Layout(0).lineAt(0).x() - shown.Layout(1).lineAt(0).x();
        QCOMPARE(qRound(indent), qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchX()));

        // Printed: the text starts one inch inside the page's one-inch margin. One letter, so
        // that where the text starts is where its last piece starts.
        RichTextView view;
        view.SetRtf("{\\rtf1\\li1440 x\\par}");
        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("indent.pdf")));
        printer.setPageMargins(QMarginsF(1, 1, 1, 1), QPageLayout::Inch);
        PrintOnPrinter(view, printer, nullptr);
        const PdfSummary pdf = ReadPdf(printer.outputFileName());
        QCOMPARE(pdf.pages, 1);
        QCOMPARE(std::round(pdf.rightmostTextInches * 100) / 100, 2.0);
    }

private:
    struct PdfSummary {
        int pages = 0;
        std::vector<double> fontSizes;
        double leftmostTextInches = 1e9;
        double rightmostTextInches = 0;
        double topMarginInches = 1e9;  // from the paper's top edge to where drawing starts
    };
    static PdfSummary ReadPdf(const QString& path);

    // The words of each page with their boxes, in points from the paper's top left corner, as
    // the poppler tools read them from the PDF.
    struct PrintedWord {
        QString text;
        QRectF box;
    };
    struct PrintedPage {
        double width = 0;
        double height = 0;
        std::vector<PrintedWord> words;
    };
    static std::vector<PrintedPage> ReadPrintedPages(const QString& path);
};

std::vector<ReportViewerTest::PrintedPage> ReportViewerTest::ReadPrintedPages(const QString& path) {
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(60000) || pdftotext.exitCode() != 0) {
        qWarning("pdftotext (poppler-utils) failed: %s", pdftotext.readAllStandardError().constData());
        return {};
    }
    static const QRegularExpression tag(QStringLiteral(
        R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<PrintedPage> pages;
    const QString html = QString::fromUtf8(pdftotext.readAllStandardOutput());
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (match.capturedLength(1) > 0) {
            pages.push_back({match.captured(1).toDouble(), match.captured(2).toDouble(), {}});
        } else if (!pages.empty()) {
            const QPointF topLeft(match.captured(3).toDouble(), match.captured(4).toDouble());
            const QPointF bottomRight(match.captured(5).toDouble(), match.captured(6).toDouble());
            pages.back().words.push_back({match.captured(7), QRectF(topLeft, bottomRight)});
        }
    }
    return pages;
}

// Reads what a test needs from a PDF written by Qt: its pages, the size in points of every
// piece of text, and how far right a piece of text starts, in inches from the paper's edge.
ReportViewerTest::PdfSummary ReportViewerTest::ReadPdf(const QString& path) {
    PdfSummary summary;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return summary;
    const QByteArray pdf = file.readAll();
    summary.pages = int(pdf.count("/Type /Page\n"));

    static const QRegularExpression streamPattern(QStringLiteral("stream\r?\n"));
    static const QRegularExpression pagePattern(
        QStringLiteral(R"(([\d.]+) 0 0 -[\d.]+ ([\d.]+) ([\d.]+) cm)"));
    static const QRegularExpression mediaPattern(QStringLiteral(R"(/MediaBox \[0 0 [\d.]+ ([\d.]+)\])"));
    static const QRegularExpression textPattern(QStringLiteral(R"(BT\n(.*?)ET)"),
                                                QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression sizePattern(QStringLiteral(R"(([\d.]+) Tf)"));
    static const QRegularExpression movePattern(QStringLiteral(R"((-?[\d.]+) -?[\d.]+ Td)"));
    const QString latin = QString::fromLatin1(pdf);
    const double paperHeight = mediaPattern.match(latin).captured(1).toDouble();  // in points
    for (auto it = streamPattern.globalMatch(latin); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const qsizetype begin = match.capturedEnd();
        const qsizetype end = pdf.indexOf("endstream", begin);
        if (end < 0) break;
        // Page contents are zlib streams; qUncompress wants the expected size in front.
        QByteArray packed = pdf.mid(begin, end - begin);
        QByteArray sized(4, '\0');
        qToBigEndian<quint32>(quint32(packed.size() * 20), sized.data());
        const QString content = QString::fromLatin1(qUncompress(sized + packed));
        const QRegularExpressionMatch page = pagePattern.match(content);
        if (!page.hasMatch()) continue;
        const double scale = page.captured(1).toDouble();  // device units to points
        const double left = page.captured(2).toDouble();   // the page's margin, in points
        // The drawing starts this far below the paper's top edge, which is at paperHeight.
        summary.topMarginInches =
            std::min(summary.topMarginInches, (paperHeight - page.captured(3).toDouble()) / 72.0);
        for (auto text = textPattern.globalMatch(content); text.hasNext();) {
            const QString block = text.next().captured(1);
            const QRegularExpressionMatch size = sizePattern.match(block);
            if (size.hasMatch())
                summary.fontSizes.push_back(std::round(size.captured(1).toDouble() * scale * 100) / 100);
            double x = 0;
            for (auto move = movePattern.globalMatch(block); move.hasNext();) {
                x += move.next().captured(1).toDouble();
                summary.leftmostTextInches = std::min(summary.leftmostTextInches, (left + x * scale) / 72.0);
            }
            summary.rightmostTextInches = std::max(summary.rightmostTextInches, (left + x * scale) / 72.0);
        }
    }
    return summary;
}

}  // namespace vesk::test

QTEST_MAIN(vesk::test::ReportViewerTest)
#include "ReportViewerTest.moc"
