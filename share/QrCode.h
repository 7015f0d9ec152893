#pragma once

#include <string_view>
#include <vector>

namespace vesk {

// A QR code as a square of modules, dark or light, without its quiet zone.
struct QrCode {
    int size = 0;  // modules a side; 0 when the text could not be encoded
    std::vector<bool> dark;

    bool Dark(int x, int y) const { return dark[static_cast<std::size_t>(y * size + x)]; }
};

// The text as a QR code that phones read from across a table: medium error correction, the
// smallest version that holds it.
QrCode MakeQrCode(std::string_view text);

}  // namespace vesk
