#include "core/code_page.h"

#include <array>

#include <iconv.h>

#include <QHash>
#include <QtEndian>

namespace {

// The upper half of the code page, read once from iconv.
struct UpperHalf {
    std::array<char32_t, 128> toUnicode{};
    QHash<char32_t, char> fromUnicode;

    UpperHalf() {
        iconv_t cd = iconv_open("UTF-32LE", "WINDOWS-1252");
        for (int i = 0; i < 128; ++i) {
            char byte = static_cast<char>(0x80 + i);
            char32_t unit = 0;
            char *in = &byte;
            char *out = reinterpret_cast<char *>(&unit);
            size_t inLeft = 1;
            size_t outLeft = sizeof unit;
            bool ok = cd != reinterpret_cast<iconv_t>(-1);
            if (ok) {
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
                ok = iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1) &&
                     outLeft == 0;
            }
            // Windows maps its five undefined bytes to the same code point.
            toUnicode[i] = ok ? qFromLittleEndian(unit) : static_cast<char32_t>(0x80 + i);
            fromUnicode.insert(toUnicode[i], static_cast<char>(0x80 + i));
        }
        if (cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd);
    }
};

const UpperHalf &upperHalf() {
    static const UpperHalf table;
    return table;
}

} // namespace

namespace codePage {

// The upper half is read from iconv only when a text needs it: the usual path or label is
// ASCII, which reads the same in the code page.
QByteArray fromUnicode(const QString &text) {
    QByteArray out;
    out.reserve(text.size());
    for (const char32_t codePoint : text.toUcs4()) {
        if (codePoint < 0x80)
            out.append(static_cast<char>(codePoint));
        else
            out.append(upperHalf().fromUnicode.value(codePoint, '?'));
    }
    return out;
}

QString toUnicode(QByteArrayView bytes) {
    // One character a byte: written in place, since every tag of a listing comes through here.
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *next = out.data();
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        if (value < 0x80)
            *next++ = QChar(value);
        else // all in the BMP
            *next++ = QChar(static_cast<char16_t>(upperHalf().toUnicode[value - 0x80]));
    }
    return out;
}

} // namespace codePage
