#pragma once

#include <memory>
#include <thread>
#include <vector>

#include <QByteArray>
#include <QString>

#include "system/files/unique_fd.h"

// Warms the page cache for a tag pass that is about to read the last 128 bytes of many files
// one after another on one thread: helper threads look each file up, open it, read its last 128
// bytes and close it, in the order the files were given, so that a disk not yet in the cache
// has many reads outstanding instead of one, and the kernel can order them by their place on
// the disk. The helpers keep nothing and touch nothing but those files; the pass still reads
// every tag itself. They start with the first file given and stop when this goes.
class TailReadAhead {
public:
    TailReadAhead();
    ~TailReadAhead();
    TailReadAhead(const TailReadAhead &) = delete;
    TailReadAhead &operator=(const TailReadAhead &) = delete;

    // A file the pass will read, its path written as the program writes it.
    void add(const QString &path);

private:
    struct Queue;
    std::unique_ptr<Queue> m_queue;
    // The folder of the last file given, as written and open: the files come folder by folder,
    // and each folder is reached from its drive's root once.
    QString m_folder;
    std::shared_ptr<const UniqueFd> m_openFolder = std::make_shared<const UniqueFd>();
    std::vector<std::thread> m_helpers;
};
