// The program as a game master starts it, its journal in the folder named on its command line:
// two combatants are made and named at the keyboard, the second one's hits typed, and once the
// journal holds all of it the child says "ready" and waits to be killed.
#include "ui/CombatantEditor.h"
#include "ui/MainWindow.h"
#include "ui/Recovery.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc != 2) return 2;
    const std::string folder = argv[1];
    vesk::MainWindow window;
    vesk::KeepJournal(window, folder, vesk::OfferLeftJournal(folder));
    window.show();
    QTimer::singleShot(0, &window, [&] {
        vesk::CombatantEditor& editor = window.editor();
        for (const char* name : {"Borin", "Orc"}) {
            QTest::mouseClick(editor.cmdNew, Qt::LeftButton);
            QTest::keyClicks(editor.txtName, QString::fromUtf8(name));
        }
        editor.txtCurHp->setFocus();
        editor.txtCurHp->selectAll();
        QTest::keyClicks(editor.txtCurHp, "17");
        window.journal()->writer().Flush();
        std::puts("ready");
        std::fflush(stdout);
    });
    return QApplication::exec();
}
