/*
 * Stores control properties under lower-cased names, so lookups ignore case, and turns fonts into
 * and out of a four-field comma text. A font read falls back to the given default when the entry
 * is missing or does not decode.
 */
#include "controls/property_bag.h"

#include <QStringList>

PropertyBag::PropertyBag(const QVariantMap &entries) {
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        m_entries.insert(it.key().toLower(), it.value());
}

bool PropertyBag::contains(const QString &name) const {
    return m_entries.contains(name.toLower());
}

QVariant PropertyBag::read(const QString &name, const QVariant &defaultValue) const {
    return m_entries.value(name.toLower(), defaultValue);
}

void PropertyBag::write(const QString &name, const QVariant &value, const QVariant &defaultValue) {
    const QString key = name.toLower();
    // Removing the entry rather than storing it keeps only values that differ from their default,
    // and read then returns the caller's default for that name.
    if (value == defaultValue)
        m_entries.remove(key);
    else
        m_entries.insert(key, value);
}

QFont PropertyBag::readFont(const QString &name, const QFont &defaultFont) const {
    const QVariant value = m_entries.value(name.toLower());
    // An absent entry gives an invalid QVariant, so the default comes back without any parsing.
    if (!value.isValid())
        return defaultFont;
    return decodeFont(value.toString(), defaultFont);
}

void PropertyBag::writeFont(const QString &name, const QFont &font) {
    m_entries.insert(name.toLower(), encodeFont(font));
}

namespace {
int windowsWeight(const QFont &font) {
    // Only bold and normal survive: a bold font writes 700 and any other font writes 400.
    return font.bold() ? 700 : 400;
}
} // namespace

QString encodeFont(const QFont &font) {
    // For example, an italic and underlined font gives style 1 | 2 = 3.
    const int style =
        (font.italic() ? 1 : 0) | (font.underline() ? 2 : 0) | (font.strikeOut() ? 4 : 0);
    return QStringLiteral("%1,%2,%3,%4")
        .arg(font.family())
        .arg(font.pointSizeF())
        .arg(windowsWeight(font))
        .arg(style);
}

QFont decodeFont(const QString &text, const QFont &fallback) {
    // A face name that holds a comma splits into more than four parts, so it decodes as the
    // fallback.
    const QStringList parts = text.split(u',');
    if (parts.size() != 4)
        return fallback;
    bool sizeOk = false;
    bool weightOk = false;
    bool styleOk = false;
    const double size = parts[1].toDouble(&sizeOk);
    const int weight = parts[2].toInt(&weightOk);
    const int style = parts[3].toInt(&styleOk);
    if (!sizeOk || !weightOk || !styleOk || size <= 0)
        return fallback;
    QFont font(parts[0]);
    font.setPointSizeF(size);
    // Any weight from 600 up reads as bold, so the 700 written above comes back bold;
    // "Serif,10,700,3" decodes as 10-point bold, italic, underlined Serif.
    font.setBold(weight >= 600);
    font.setItalic(style & 1);
    font.setUnderline(style & 2);
    font.setStrikeOut(style & 4);
    return font;
}
