#include "platform/kept_folder.h"

#include <fcntl.h>
#include <unistd.h>

namespace {
thread_local KeptFolder *kept = nullptr;
} // namespace

KeptFolder::KeptFolder() : m_outer(kept) {
    kept = this;
}

KeptFolder::~KeptFolder() {
    if (m_fd >= 0)
        close(m_fd);
    kept = m_outer;
}

KeptFolder::Place KeptFolder::placeOf(const QByteArray &local) {
    return kept ? kept->place(local) : Place{AT_FDCWD, local.constData()};
}

KeptFolder::Place KeptFolder::place(const QByteArray &local) {
    const qsizetype cut = local.lastIndexOf('/') + 1;
    // A path that names a folder by its trailing "/", or one without a folder, stays whole.
    if (cut <= 0 || cut == local.size())
        return {AT_FDCWD, local.constData()};
    const QByteArrayView folder = QByteArrayView(local).first(cut);
    if (m_fd < 0 || folder != m_path) {
        if (m_fd >= 0)
            close(m_fd);
        m_path = folder.toByteArray();
        // Opened for reaching its entries only, so a folder that may not be read still serves.
        m_fd = open(m_path.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    if (m_fd < 0)
        return {AT_FDCWD, local.constData()};
    return {m_fd, local.constData() + cut};
}
