#include "actions/Viewer.h"
#include "engine/Battle.h"
#include "engine/Log.h"
#include "reports/RtfDocument.h"
#include "support/Fixture.h"
#include "ui/Printing.h"
#include "ui/ReportViewer.h"
#include "ui/RichTextView.h"
#include "ui/support/DialogAnswers.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextLayout>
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

// The runs of one block: text, bold, point size.
struct Fragment {
    QString text;
    bool bold;
    double points;
};
std::vector<Fragment> Fragments(const QTextBlock& block) {
    std::vector<Fragment> fragments;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        fragments.push_back(
            {f.text(), f.charFormat().fontWeight() == QFont::Bold, f.charFormat().fontPointSize()});
    }
    return fragments;
}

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
                QVERIFY(view->isReadOnly());

                const QTextBlock first = view->document()->firstBlock();
                QCOMPARE(first.text(), QStringLiteral("12: Fred saved an action."));
                const std::vector<Fragment> runs = Fragments(first);
                QCOMPARE(runs.size(), std::size_t{2});
                QCOMPARE(runs[0].text, QStringLiteral("12"));
                QVERIFY(runs[0].bold);
                QCOMPARE(runs[0].points, 8.5);
                QVERIFY(!runs[1].bold);
                QCOMPARE(runs[1].points, 8.5);
                QCOMPARE(first.next().text(), QStringLiteral("  Orc bled 6 Hp."));
                QVERIFY(!Fragments(first.next()).front().bold);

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

    // The newest lines are the ones the game master opens the log for.
    void logOpensAtItsEnd() {
        ViewerFixture f;
        for (int phase = 1; phase <= 300; ++phase) {
            f.battle.State.Phase = phase;
            AppendLog(f.context, "Fred swings at the orc captain and misses by a hair.");
        }
        bool checked = false;
        CheckModal(
            [&](QWidget* modal) {
                QScrollBar* scroll = Find<RichTextView>(modal, "rtbDamageReport")->verticalScrollBar();
                QVERIFY(scroll->maximum() > 0);
                QCOMPARE(scroll->value(), scroll->maximum());
                checked = true;
            },
            [](QWidget* modal) { Find<QPushButton>(modal, "cmdOK")->click(); });
        ShowLog(f.context);
        QVERIFY(checked);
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
            "\\b Log cleared on phase " + std::to_string(phase) + ".\\plain\\f2\\fs17\\par ";
        QCOMPARE(f.battle.State.LogText.Text(), cleared);

        // Shown again: that one bold line, and "Clear Log" still offered; Close keeps it.
        bool checked = false;
        CheckModal(
            [&](QWidget* modal) {
                auto* view = Find<RichTextView>(modal, "rtbDamageReport");
                const QTextBlock first = view->document()->firstBlock();
                QCOMPARE(first.text(), QStringLiteral("Log cleared on phase %1.").arg(phase));
                QVERIFY(Fragments(first).size() == 1 && Fragments(first).front().bold);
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
                const QTextBlock first =
                    Find<RichTextView>(modal, "rtbDamageReport")->document()->firstBlock();
                QCOMPARE(first.text(), QStringLiteral("Fred: Hp 12 out of 30 [40%]"));
                QVERIFY(Fragments(first).front().bold);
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
            log += "\\b " + std::to_string(phase) + "\\plain\\f2\\fs17 : Fred swings at the orc captain " +
                   "and the long wet grass of the ford, and keeps on talking about it for a while.\\par ";
        }
        const std::string document = RtfDocument(log);
        view.SetRtf(document);
        view.SetRightMargin(300);
        view.show();
        // What the game master sees: a selection, a scrolled view, the laid-out text.
        QTextCursor selection(view.document()->findBlockByNumber(3));
        selection.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        view.setTextCursor(selection);
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 2);
        const int scrolled = view.verticalScrollBar()->value();
        const int revision = view.document()->revision();
        const QString html = view.document()->toHtml();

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
        QCOMPARE(view.RightMargin(), 300);
        QCOMPARE(view.document()->revision(), revision);
        QCOMPARE(view.document()->toHtml(), html);
        QCOMPARE(view.textCursor().selectedText(), selection.selectedText());
        QCOMPARE(view.verticalScrollBar()->value(), scrolled);
        const std::vector<Fragment> runs = Fragments(view.document()->firstBlock());
        QCOMPARE(runs.front().points, 8.5);
        QCOMPARE(runs.back().points, 8.5);
    }

    // A printer reports how near the edge it can print, often a few millimetres; the log keeps
    // at least 15 mm off every edge, and its lines are no wider than what is left of the paper.
    void printedTextStaysInsideTheMarginsOfTheRealPaper() {
        RichTextView view;
        std::string log;
        for (int phase = 1; phase <= 90; ++phase)
            log += "\\b " + std::to_string(phase) + "\\plain\\f2\\fs17 : Fred swings at the orc captain " +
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
        constexpr double kMillimetre = 1 / 25.4;
        const double paperWidth = 210 * kMillimetre;
        QVERIFY(pdf.pages >= 2);
        for (double size : pdf.fontSizes) QCOMPARE(size, 12.0);
        QVERIFY2(pdf.topMarginInches >= 15 * kMillimetre, qPrintable(QString::number(pdf.topMarginInches)));
        QVERIFY2(pdf.leftmostTextInches >= 15 * kMillimetre,
                 qPrintable(QString::number(pdf.leftmostTextInches)));
        // Every piece of text starts inside the right margin, and the lines do use the width.
        QVERIFY2(pdf.rightmostTextInches <= paperWidth - 15 * kMillimetre,
                 qPrintable(QString::number(pdf.rightmostTextInches)));
        QVERIFY(pdf.rightmostTextInches > paperWidth - 15 * kMillimetre - 1.0);
    }

    void printErrorWhenTheJobCannotStart() {
        RichTextView view;
        const std::string document = RtfDocument("\\b 1\\plain\\f2\\fs17 : x\\par ");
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
        view.SetRtf(RtfDocument("\\b 1\\plain\\f2\\fs17 : Fred\\par "));
        if (select) view.selectAll();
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
        QTextDocument document;
        FillDocument(document, "{\\rtf1\\li1440 far\\par\\pard near\\par}");
        const auto indent = [](QTextDocument& laidOut) {
            laidOut.documentLayout();  // lays the document out
            const auto lineX = [&laidOut](int blockNumber) {
                const QTextBlock block = laidOut.findBlockByNumber(blockNumber);
                return block.layout()->position().x() + block.layout()->lineAt(0).x();
            };
            return qRound(lineX(0) - lineX(1));
        };
        // Without a paint device the layout measures in pixels of the screen's logical inch.
        QCOMPARE(indent(document), qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY()));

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
};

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
