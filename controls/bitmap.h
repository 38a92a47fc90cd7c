#pragma once

#include <QImageReader>
#include <QPixmap>
#include <QPixmapCache>
#include <QString>

// A picture from the program's resources that is a BMP file, read as one: a picture read
// otherwise has every image plugin loaded, to ask each whether it reads the file. A picture
// read once is kept, as the buttons' faces are the same few.
inline QPixmap bitmap(const QString &resource) {
    QPixmap pixmap;
    if (QPixmapCache::find(resource, &pixmap))
        return pixmap;
    QImageReader reader(resource, "BMP");
    reader.setAutoDetectImageFormat(false);
    pixmap = QPixmap::fromImage(reader.read());
    QPixmapCache::insert(resource, pixmap);
    return pixmap;
}
