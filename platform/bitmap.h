#pragma once

#include <QImageReader>
#include <QPixmap>
#include <QString>

// A picture from the program's resources that is a BMP file, read as one: a picture read
// otherwise has every image plugin loaded, to ask each whether it reads the file.
inline QPixmap bitmap(const QString &resource) {
    QImageReader reader(resource, "BMP");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}
