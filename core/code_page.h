#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The system's 8-bit code page, Windows-1252.
namespace codePage {

// A character the code page cannot hold becomes "?".
QByteArray fromUnicode(const QString &text);

// Never fails: the five bytes Windows-1252 leaves undefined map to the same code point.
QString toUnicode(QByteArrayView bytes);

} // namespace codePage
