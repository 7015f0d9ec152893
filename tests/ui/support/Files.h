#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace vesk::test {

// The bytes of a file, or nothing when it cannot be read.
inline QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace vesk::test
