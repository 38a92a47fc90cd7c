/*
 * Builds a layout from a JSON file that maps control names to property objects; a file that fails
 * to open or is not a JSON object yields an empty layout.
 */
#include "controls/stored_layout.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

StoredLayout StoredLayout::load(const QString &path) {
    StoredLayout layout;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return layout;
    const QJsonObject controls = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = controls.begin(); it != controls.end(); ++it)
        layout.m_controls.insert(it.key(), PropertyBag(it.value().toObject().toVariantMap()));
    return layout;
}
