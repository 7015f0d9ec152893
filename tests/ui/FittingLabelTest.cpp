#include "ui/FittingLabel.h"

#include <QFontMetrics>
#include <QStandardPaths>
#include <QTest>
#include <QTextLayout>
#include <QTextOption>

namespace vesk {

namespace {

// The text wrapped whole at width in font, laid out in one piece: what the label's lines must be.
QStringList WrappedWhole(const QString& text, const QFont& font, int width) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << layout.text().mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines;
}

}  // namespace

class FittingLabelTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // However long the text and whatever its box, the lines shown are the text's own lines in the
    // type shown: all of them when they fit, else as many as fit, the last cut with "…". A label
    // that lays out only what can show must not change a line.
    void showsTheTextsOwnLinesWholeOrCut() {
        QString words;
        while (words.size() < 1000) words += QStringLiteral("Zarathustrine ");
        QString mixed;
        while (mixed.size() < 1000) mixed += QString::fromUtf8("Gr\u00fbk \U0001F409 der Gro\u00dfe, ");
        // Glyphs far narrower than the type's average: far more of the text fits than a guess from it.
        QString narrow;
        while (narrow.size() < 800) narrow += QString::fromUtf8("i\u0301\u0302\u0303");
        const QString texts[] = {narrow,
                                 QStringLiteral("Upkeep"),
                                 QStringLiteral("The old rope bridge over the gorge snaps under the weight"),
                                 QString(1000, 'N'),
                                 words,
                                 mixed,
                                 QString(3000, 'i') + QString(20, 'W')};
        const QSize boxes[] = {{511, 56}, {300, 200}, {1800, 160}, {40, 30}};
        for (const QSize box : boxes) {
            FittingLabel label;
            QFont font = label.font();
            font.setPixelSize(48);
            label.setFont(font);
            label.setFixedSize(box);
            label.show();
            QVERIFY(QTest::qWaitForWindowExposed(&label));
            for (const QString& text : texts) {
                label.setText(text);
                const QString where =
                    QString("%1x%2, %3...").arg(box.width()).arg(box.height()).arg(text.left(12));
                const QStringList shown = label.ShownLines();
                const QFont type = label.ShownFont();
                const QStringList whole = WrappedWhole(text, type, box.width());
                QVERIFY2(!shown.isEmpty() && shown.size() <= whole.size(), qPrintable(where));
                // One line shows however low the box.
                QVERIFY2(shown.size() == 1 || shown.size() * QFontMetrics(type).lineSpacing() <= box.height(),
                         qPrintable(where));
                for (qsizetype i = 0; i + 1 < shown.size(); ++i) QCOMPARE(shown[i], whole[i]);
                if (shown.size() == whole.size() && shown.last() == whole.last()) continue;
                // Cut: the last line is the start of what follows, then "…", within the width.
                QString last = shown.last();
                QVERIFY2(last.endsWith(QChar(0x2026)), qPrintable(where));
                last.chop(1);
                QVERIFY2(whole.mid(shown.size() - 1).join(QString()).startsWith(last), qPrintable(where));
                QVERIFY2(QFontMetrics(type).horizontalAdvance(shown.last()) <= box.width(),
                         qPrintable(where));
                QCOMPARE(type.pixelSize(), qRound(48 * 0.4));
            }
        }
    }

    // Who acts goes back and forth between a few texts: each shows as it did, in its own type.
    void textsThatComeBackShowAsBefore() {
        FittingLabel label;
        label.setFixedSize(511, 56);
        QFont font = label.font();
        font.setPixelSize(48);
        label.setFont(font);
        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));
        const QString texts[] = {QString(1000, 'N'), QStringLiteral("Upkeep"), QStringLiteral("Orc 2"),
                                 QStringLiteral("Wolves howl in the distance, and the fire burns low")};
        QList<QStringList> first;
        QList<int> sizes;
        for (const QString& text : texts) {
            label.setText(text);
            first << label.ShownLines();
            sizes << label.ShownFont().pixelSize();
        }
        QCOMPARE(first[1], QStringList{"Upkeep"});
        for (int round = 0; round < 3; ++round) {
            for (int i = 3; i >= 0; --i) {
                label.setText(texts[i]);
                QCOMPARE(label.ShownLines(), first[i]);
                QCOMPARE(label.ShownFont().pixelSize(), sizes[i]);
            }
        }
        // A new box fits anew.
        label.setFixedSize(1800, 160);
        label.setText(texts[3]);
        QCOMPARE(label.ShownLines(), QStringList{texts[3]});
        QCOMPARE(label.ShownFont().pixelSize(), 48);
    }
};

}  // namespace vesk

QTEST_MAIN(vesk::FittingLabelTest)
#include "FittingLabelTest.moc"
