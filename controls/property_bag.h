#pragma once

#include <QFont>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// Whether a host window is being designed or runs; controls ask it before they allow a setting.
enum class HostMode { Design, Run };

// What a host offers its controls: its mode and its font.
struct Ambient {
    HostMode mode = HostMode::Run;
    QFont font;

    bool userMode() const { return mode == HostMode::Run; }
};

// One control instance's stored properties. Names are found whatever their letter case,
// a missing name reads as its default, and a value equal to its default is not written.
class PropertyBag {
public:
    PropertyBag() = default;
    explicit PropertyBag(const QVariantMap &entries);

    QVariant read(const QString &name, const QVariant &defaultValue) const;
    void write(const QString &name, const QVariant &value, const QVariant &defaultValue);

    QFont readFont(const QString &name, const QFont &defaultFont) const;
    // A font is an object: it is always written, whatever its default.
    void writeFont(const QString &name, const QFont &font);

    bool contains(const QString &name) const;
    // Entries under their lower-case names.
    const QVariantMap &entries() const { return m_entries; }

private:
    QVariantMap m_entries;
};

// Fonts are stored as "face,size,weight,style" (weight 400 normal, 700 bold;
// style bits 1 italic, 2 underline, 4 strikethrough).
QString encodeFont(const QFont &font);
QFont decodeFont(const QString &text, const QFont &fallback);
