#pragma once

#include <QLabel>

namespace vesk {

// A label that shows an address as a QR code to scan, black on white with its quiet zone, each
// module a whole number of pixels so that a phone's camera reads it sharply.
class QrLabel final : public QLabel {
    Q_OBJECT
public:
    explicit QrLabel(const char* name, QWidget* parent = nullptr);

    // The code of text, or nothing for an empty text.
    void ShowCode(const QString& text);
    const QString& Code() const { return code_; }

private:
    QString code_;
};

}  // namespace vesk
