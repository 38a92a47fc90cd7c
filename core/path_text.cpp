/*
 * Reads program-built paths as plain text: everything stops at the first NUL, a leading letter and
 * colon is the drive, and names are walked between separators.
 */
#include "core/path_text.h"

namespace pathText {

QStringView beforeNul(const QString &path) {
    const qsizetype nul = path.indexOf(QChar(u'\0'));
    return QStringView(path).first(nul >= 0 ? nul : path.size());
}

DriveAndRest splitDrive(const QString &path) {
    const QStringView whole = beforeNul(path);
    DriveAndRest split;
    split.rest = whole;
    // Only a letter followed by a colon counts as a drive, so "1:" stays in the rest.
    if (whole.size() >= 2 && whole[1] == u':' && whole[0].isLetter()) {
        split.drive = whole[0];
        split.rest = whole.mid(2);
    }
    split.trailing = !split.rest.isEmpty() && isSeparator(split.rest.back());
    return split;
}

std::vector<QStringView> plainNames(QStringView rest) {
    std::vector<QStringView> names;
    forEachName(rest, [&](QStringView name) {
        // A ".." with no name before it is dropped, so "\..\a" gives just "a".
        if (name == u"..") {
            if (!names.empty())
                names.pop_back();
        } else if (name != u".") {
            names.push_back(name);
        }
        return true;
    });
    return names;
}

} // namespace pathText
