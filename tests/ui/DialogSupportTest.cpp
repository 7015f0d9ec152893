#include "ui/BonusPenaltyDialog.h"
#include "ui/DialogSupport.h"
#include "ui/support/ModalHelper.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>

namespace vesk {

class DialogSupportTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void centresOnceThenReturnsWhereLeft() {
        EffectEntryDialog dialog;
        QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(dialog.isModal());
        QPoint first;
        test::AnswerNextModal([&](QWidget* modal) {
            first = modal->frameGeometry().center();
            modal->move(modal->pos() + QPoint(40, 30));
            static_cast<EffectEntryDialog*>(modal)->cmdCancel->click();
        });
        QVERIFY(!ExecDialog(dialog));
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(qAbs(first.x() - area.center().x()) <= 2);
        QVERIFY(qAbs(first.y() - area.center().y()) <= 2);
        const QPoint moved = dialog.pos();

        QPoint second;
        test::AnswerNextModal([&](QWidget* modal) {
            second = modal->pos();
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        QVERIFY(!ExecDialog(dialog));
        QCOMPARE(second, moved);
    }

    void enterAcceptsWhenBothTextsAreThere() {
        EffectEntryDialog dialog;
        dialog.SetTexts({"+5", "2"});
        bool focused = false;
        test::AnswerNextModal([&](QWidget* modal) {
            auto* d = static_cast<EffectEntryDialog*>(modal);
            focused = test::HoldsFocus(*d->txtBonusPenalty);
            QTest::keyClick(d->txtBonusPenalty, Qt::Key_Return);
        });
        QVERIFY(ExecDialog(dialog));
        QVERIFY(focused);
        QCOMPARE(dialog.Texts().amount, std::string("+5"));
        QCOMPARE(dialog.Texts().rounds, std::string("2"));
    }

    void dialogBoxesUseTheKeyFilters() {
        EffectEntryDialog dialog;
        dialog.SetTexts({"", ""});
        int beeps = 0;
        SetBeepHandler([&beeps]() { ++beeps; });
        QTest::keyClicks(dialog.txtNumRounds, "-2x");
        QCOMPARE(dialog.txtNumRounds->text(), QString("2"));
        QTest::keyClicks(dialog.txtBonusPenalty, "-7");
        QCOMPARE(dialog.txtBonusPenalty->text(), QString("-7"));
        QCOMPARE(beeps, 2);
        SetBeepHandler({});
    }
};

}  // namespace vesk

QTEST_MAIN(vesk::DialogSupportTest)
#include "DialogSupportTest.moc"
