/*
 * Figures for the volume holding a path, in bytes, from statvfs; Space compares as a whole through
 * its defaulted equality.
 */
#pragma once

#include <sys/statvfs.h>

#include <QFile>
#include <QString>
#include <gtest/gtest.h>

// A volume's space in bytes, as statvfs gives it.
struct Space {
    quint64 available = 0, total = 0, free = 0;
    bool operator==(const Space &) const = default;
};

inline Space statvfsOf(const QString &path) {
    struct statvfs figures {};
    EXPECT_EQ(statvfs(QFile::encodeName(path).constData(), &figures), 0);
    // Block counts are widened to 64 bits before they are multiplied by the fragment size.
    return {quint64(figures.f_bavail) * figures.f_frsize,
            quint64(figures.f_blocks) * figures.f_frsize,
            quint64(figures.f_bfree) * figures.f_frsize};
}
