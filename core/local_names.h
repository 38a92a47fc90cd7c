#pragma once

#include <QByteArray>
#include <QString>

// File names as this machine's file system holds them. Names are bytes, mostly UTF-8; a byte
// that is not part of valid UTF-8 is kept as the lone surrogate U+DC80 + byte, so that every
// name read from a folder turns back into the very bytes that open the entry.
namespace localNames {

QString decode(const QByteArray &bytes);
QByteArray encode(const QString &name);

} // namespace localNames
