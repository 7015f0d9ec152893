#include "ui/DialogSupport.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

namespace vesk {

namespace {
constexpr const char* kPlacedProperty = "veskPlaced";
}

void PrepareDialog(QDialog& dialog) {
    dialog.setModal(true);
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

bool ExecDialog(QDialog& dialog) {
    if (!dialog.property(kPlacedProperty).toBool()) {
        dialog.adjustSize();
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            dialog.move(area.x() + (area.width() - dialog.width()) / 2,
                        area.y() + (area.height() - dialog.height()) / 2);
        }
        dialog.setProperty(kPlacedProperty, true);
    }
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace vesk
