#include "ui/QrLabel.h"

#include "share/QrCode.h"

#include <QImage>
#include <QPixmap>

namespace vesk {

namespace {

// Four light modules around the code, as readers expect.
constexpr int kQuietZone = 4;
// About as large as a dialog allows, so that a phone held at arm's length reads it.
constexpr int kPixels = 232;

}  // namespace

QrLabel::QrLabel(const char* name, QWidget* parent) : QLabel(parent) {
    setObjectName(name);
    setAlignment(Qt::AlignCenter);
    setMinimumSize(kPixels, kPixels);
    // Until it has a code it takes no room, as after one is taken away.
    hide();
}

void QrLabel::ShowCode(const QString& text) {
    if (text == code_ && (text.isEmpty() || !pixmap().isNull())) return;
    code_ = text;
    const QrCode qr = text.isEmpty() ? QrCode{} : MakeQrCode(text.toStdString());
    // Without a code the label takes no room in its dialog.
    setVisible(qr.size != 0);
    if (qr.size == 0) {
        clear();
        return;
    }
    const int modules = qr.size + 2 * kQuietZone;
    const int scale = std::max(2, kPixels / modules);
    QImage image(modules * scale, modules * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < qr.size; ++y)
        for (int x = 0; x < qr.size; ++x)
            if (qr.Dark(x, y))
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx)
                        image.setPixel((x + kQuietZone) * scale + dx, (y + kQuietZone) * scale + dy,
                                       0xFF000000);
    setPixmap(QPixmap::fromImage(image));
}

}  // namespace vesk
