#pragma once

#include <QMap>
#include <QString>

#include "controls/property_bag.h"

// A host window's stored layout: one property bag per control instance, by its name.
class StoredLayout {
public:
    StoredLayout() = default;
    // Reads a layout resource (JSON: control name -> its lower-case properties).
    static StoredLayout load(const QString &path);

    bool has(const QString &control) const { return m_controls.contains(control); }
    PropertyBag bag(const QString &control) const { return m_controls.value(control); }

private:
    QMap<QString, PropertyBag> m_controls;
};
