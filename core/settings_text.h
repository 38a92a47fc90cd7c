#pragma once

#include <optional>

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

// The settings file's text, in the INI format that QSettings writes on Linux, read and changed one
// top-level value at a time. Lines, sections, names and values are read as QSettings reads them,
// so a file that either side wrote reads the same on the other; but only the value asked for is
// decoded, and never one that holds serialised data: the file may hold anything under other names.
namespace settingsText {

// What the file holds under a name.
struct StoredValue {
    bool stored = false; // a top-level line holds a value of that name
    // The value as text, as QSettings' value(...).toString() gives it; none where that would take
    // serialised data (@Variant, @DateTime) decoded.
    std::optional<QString> text;
};

// The top-level value whose name matches `name` without regard to letter case. Of several stored
// names that match, the first in QSettings' order of names; of several lines of one name, the
// last, as QSettings reads them.
StoredValue readValue(QByteArrayView file, QStringView name);

// A change of the file: its bytes [from, to) give way to `bytes`.
struct Edit {
    qsizetype from = 0;
    qsizetype to = 0;
    QByteArray bytes;
};

// Stores `value` as QSettings writes a string. The line that readValue reads gets the new value
// after its '=', its name as it stands; a name not stored gets a line of its own in the
// top-level section ([General]). Nothing else of the file changes.
Edit setValue(QByteArrayView file, QStringView name, const QString &value);

// Removes each line of the stored name that readValue reads, leading spaces and line end with
// it; no edit when nothing is stored under the name.
QList<Edit> removeValue(QByteArrayView file, QStringView name);

// The changed file as pieces in order, runs of the old text between the edits' bytes, so that a
// writer never holds the whole new text at once. The edits are in order and do not overlap.
QList<QByteArrayView> editedPieces(QByteArrayView file, const QList<Edit> &edits);

} // namespace settingsText
