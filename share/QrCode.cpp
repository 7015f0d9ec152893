/*
 * Encodes text with libqrencode and copies the modules into a QrCode, while the library's own
 * result is freed on every return.
 */
#include "share/QrCode.h"

#include <qrencode.h>

#include <memory>
#include <string>

namespace vesk {

QrCode MakeQrCode(std::string_view text) {
    const std::string data(text);
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString8bit(data.c_str(), 0, QR_ECLEVEL_M), &QRcode_free);
    QrCode qr;
    // The library reads a C string and would encode only the part before a NUL.
    if (code == nullptr || data.find('\0') != std::string::npos) return qr;
    qr.size = code->width;
    qr.dark.resize(static_cast<std::size_t>(qr.size) * static_cast<std::size_t>(qr.size));
    // The lowest bit of each module's byte says dark.
    for (std::size_t i = 0; i < qr.dark.size(); ++i) qr.dark[i] = (code->data[i] & 1) != 0;
    return qr;
}

}  // namespace vesk
