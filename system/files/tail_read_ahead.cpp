#include "system/files/tail_read_ahead.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include "core/local_names.h"
#include "system/files/windows_path.h"

namespace {

// Enough reads outstanding for the kernel to order them, few enough to leave the machine's
// other cores to the program.
constexpr int helperCount = 4;
// Files found in the cache one after another before the helpers take the player for cached.
constexpr int cachedRun = 64;
constexpr off_t tailSize = 128;

enum class Tail { Cached, Read, Skipped };

// Reads what the tag pass will read of one file, and nothing of a file the pass will not open.
// A link is left to the pass, which follows it only below the drive's root.
Tail warm(int folder, const std::string &name) {
    struct stat info {};
    if (fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode) ||
        info.st_size <= tailSize)
        return Tail::Skipped;
    const int fd =
        openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return Tail::Skipped;
    char tail[tailSize];
    iovec block{tail, sizeof tail};
    const off_t at = info.st_size - tailSize;
    // Asked first without waiting for the disk: a tail already in the cache is read no further.
    Tail result = Tail::Cached;
    if (preadv2(fd, &block, 1, at, RWF_NOWAIT) < 0) {
        result = Tail::Read;
        [[maybe_unused]] const ssize_t read = pread(fd, tail, sizeof tail, at);
    }
    close(fd);
    return result;
}

} // namespace

struct TailReadAhead::Queue {
    std::mutex mutex;
    std::condition_variable more;
    // Each file as its open folder and its name as the system calls take it.
    std::vector<std::pair<std::shared_ptr<const UniqueFd>, std::string>> files;
    std::size_t next = 0;
    int idle = 0; // helpers waiting for a path
    bool stopping = false;
    std::atomic<bool> done{false}; // stopping, or the files are found in the cache
    std::atomic<int> cachedInARow{0};

    void work() {
        std::unique_lock lock(mutex);
        for (;;) {
            ++idle;
            more.wait(lock, [&] { return stopping || done || next < files.size(); });
            --idle;
            if (stopping || done)
                return;
            const auto file = std::move(files[next++]);
            lock.unlock();
            const Tail tail = warm(file.first->get(), file.second);
            if (tail == Tail::Read)
                cachedInARow = 0;
            else if (tail == Tail::Cached && ++cachedInARow >= cachedRun)
                done = true; // a player in the cache gains nothing from the helpers
            lock.lock();
        }
    }
};

TailReadAhead::TailReadAhead() : m_queue(std::make_unique<Queue>()) {
}

TailReadAhead::~TailReadAhead() {
    {
        const std::lock_guard lock(m_queue->mutex);
        m_queue->stopping = true;
        m_queue->done = true;
    }
    m_queue->more.notify_all();
    for (std::thread &helper : m_helpers)
        helper.join();
}

void TailReadAhead::add(const QString &path) {
    if (m_queue->done)
        return;
    const qsizetype cut = path.lastIndexOf(u'\\') + 1;
    const QStringView folder = QStringView(path).first(cut);
    if (folder != m_folder) {
        m_folder = folder.toString();
        m_openFolder =
            std::make_shared<const UniqueFd>(windowsPath::open(m_folder, O_PATH | O_DIRECTORY));
    }
    const QStringView name = QStringView(path).sliced(cut);
    if (!m_openFolder->valid() || name.isEmpty() || name.contains(u'/') || name == u"." ||
        name == u"..")
        return;
    std::string local = localNames::encode(name.toString()).toStdString();
    bool wake = false;
    {
        const std::lock_guard lock(m_queue->mutex);
        m_queue->files.emplace_back(m_openFolder, std::move(local));
        wake = m_queue->idle > 0;
    }
    // Helpers that are busy find the path when they come back; only one that waits is woken.
    if (wake)
        m_queue->more.notify_one();
    if (m_helpers.empty()) {
        for (int i = 0; i < helperCount; ++i)
            m_helpers.emplace_back([queue = m_queue.get()] { queue->work(); });
    }
}
