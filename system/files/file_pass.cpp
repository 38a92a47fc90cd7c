#include "system/files/file_pass.h"

#include <fcntl.h>
#include <unistd.h>

#include "core/local_names.h"
#include "core/path_text.h"
#include "system/files/windows_path.h"

namespace {
// The pass in force on this thread, which placeOf and the kept seek answer from.
thread_local FilePass *current = nullptr;
} // namespace

FilePass::FilePass() : m_outer(current) {
    current = this;
}

FilePass::~FilePass() {
    if (m_fd >= 0)
        close(m_fd);
    current = m_outer;
}

std::optional<FilePass::Place> FilePass::placeOf(const QString &path) {
    return current ? current->place(path) : std::nullopt;
}

std::optional<FilePass::Place> FilePass::place(const QString &path) {
    // A file's length and its opening ask for the same path, the very same text: the place is
    // found once. The kept copy holds the text, so no other can take its place in memory.
    if (path.isSharedWith(m_path))
        return m_place;
    m_path = path;
    m_place = findPlace(path);
    return m_place;
}

std::optional<FilePass::Place> FilePass::findPlace(const QString &path) {
    const QStringView whole = pathText::beforeNul(path);
    const qsizetype cut = whole.lastIndexOf(u'\\') + 1;
    const QStringView name = whole.sliced(cut);
    // A name the whole path would read otherwise ("a/b", "..") goes the whole way.
    if (cut == 0 || name.isEmpty() || name.contains(u'/') || name == u"." || name == u"..")
        return std::nullopt;
    const QStringView folder = whole.first(cut);
    if (folder != m_folder) {
        if (m_fd >= 0)
            close(m_fd);
        m_folder = folder.toString();
        // Opened for reaching its entries only, so a folder that may not be read still serves.
        m_fd = windowsPath::open(m_folder, O_PATH | O_DIRECTORY);
    }
    if (m_fd < 0)
        return std::nullopt;
    // The usual name is ASCII throughout, written straight into the kept bytes.
    m_name.resize(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t unit = name[i].unicode();
        if (unit >= 0x80) {
            m_name = localNames::encode(name.toString());
            break;
        }
        m_name[i] = static_cast<char>(unit);
    }
    return Place{m_fd, m_name.constData()};
}

void FilePass::opened(int fd) {
    if (current) {
        current->m_file = fd;
        current->m_position.reset();
    }
}

void FilePass::closed(int fd) {
    if (current && current->m_file == fd)
        current->m_file = -1;
}

bool FilePass::keepSeek(int fd, off_t position) {
    if (!current || fd < 0 || current->m_file != fd || position < 0)
        return false;
    current->m_position = position;
    return true;
}

off_t *FilePass::keptPosition(int fd) {
    if (!current || fd < 0 || current->m_file != fd || !current->m_position)
        return nullptr;
    return &*current->m_position;
}
