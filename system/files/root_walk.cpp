/*
 * Carries out RootWalk's walk: each name is opened relative to the folder held so far, a link is
 * read and its target's names spliced into the queue of pending names, ".." steps back through the
 * names entered, and a listing matched without regard to case stands in for a name missing as
 * written. The folder descriptor, the entered names and the path length move together, so
 * localPath can rebuild the path from them. One openat2 call first enters the leading plain
 * folders, and the loop takes the rest.
 */
#include "system/files/root_walk.h"

#include <cerrno>
#include <climits>

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>

#include <QList>
#include <QString>

#include "core/local_names.h"

namespace {

// As many links as the system itself follows in one path.
constexpr int linkLimit = 40;

// The entry of the folder whose name differs from `name` only in letter case, the first in
// plain order where several do; empty when there is none.
QByteArray nameInOtherCase(int folder, const QByteArray &name) {
    // The O_PATH folder cannot be listed itself, so "." is opened again for reading; fdopendir
    // takes that descriptor over, which is why it is closed by hand only when fdopendir fails.
    const int listed = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0)
        return {};
    DIR *entries = fdopendir(listed);
    if (!entries) {
        close(listed);
        return {};
    }
    const QString wanted = localNames::decode(name);
    QString found;
    QByteArray foundBytes;
    while (const dirent *entry = readdir(entries)) {
        const QByteArray bytes(entry->d_name);
        const QString candidate = localNames::decode(bytes);
        // Among several matches the smallest decoded name wins by UTF-16 order, so with "ABC" and
        // "abc" both present "ABC" is chosen.
        if (candidate.compare(wanted, Qt::CaseInsensitive) == 0 &&
            (found.isEmpty() || candidate < found)) {
            found = candidate;
            foundBytes = bytes;
        }
    }
    closedir(entries);
    return foundBytes;
}

} // namespace

// The root's descriptor is duplicated so that the walk owns the folder it moves and the shared
// root stays open; the length starts at the root's path so the PATH_MAX checks count the whole
// local path.
RootWalk::RootWalk(std::shared_ptr<const DriveRoot> root)
    : m_root(std::move(root)), m_folder(fcntl(m_root->fd.get(), F_DUPFD_CLOEXEC, 0)),
      m_length(m_root->path.size()) {
}

// The pending names are not copied; walk clears them before it uses them.
RootWalk::RootWalk(const RootWalk &other)
    : m_root(other.m_root), m_folder(fcntl(other.folder(), F_DUPFD_CLOEXEC, 0)),
      m_names(other.m_names), m_length(other.m_length), m_name(other.m_name),
      m_links(other.m_links) {
}

bool RootWalk::walk(const std::vector<QByteArray> &names, Last last, bool matchCase) {
    if (!m_folder.valid())
        return false; // errno from the failed dup
    m_pending.clear();
    // With Follow or Keep the last name is settled, not entered: names {"a","b","c"} give two
    // folders for the fast path, three with Enter.
    const std::size_t folders =
        last == Last::Enter || names.empty() ? names.size() : names.size() - 1;
    // Whatever the fast path did not enter goes to the queue, all of it when it entered nothing; a
    // false matchCase lets those names fall back to another letter case.
    const std::size_t entered = folders > 0 ? enterPlain(names, folders) : 0;
    for (std::size_t i = entered; i < names.size(); ++i)
        m_pending.push_back(Part{names[i], !matchCase});
    m_name = ".";
    while (!m_pending.empty()) {
        Part part = std::move(m_pending.front());
        m_pending.pop_front();
        // Decided after the pop, so a link in the last place hands the last role to its target's
        // final name: a last "x" linking to "y/z" enters "y" and settles "z" as `last` says.
        const bool isLast = m_pending.empty();
        if (part.name.isEmpty() || part.name == ".") {
            m_name = ".";
            continue;
        }
        if (part.name == "..") {
            if (!up())
                return false;
            m_name = ".";
            continue;
        }
        if (!(isLast && last != Last::Enter ? settle(std::move(part), last)
                                            : enter(std::move(part))))
            return false;
    }
    return true;
}

std::size_t RootWalk::enterPlain(const std::vector<QByteArray> &names, std::size_t count) {
    QByteArray path;
    for (std::size_t i = 0; i < count; ++i) {
        // Any "", "." or ".." leaves the whole path to the loop, where they are handled name by
        // name.
        if (names[i].isEmpty() || names[i] == "." || names[i] == "..")
            return 0;
        path += names[i];
        path += '/';
    }
    if (path.isEmpty() || m_length + path.size() >= PATH_MAX)
        return 0;
    // Told to follow no link at all, the system's walk reaches a folder only where every name
    // on the way is a plain folder as written: the folder the walk name by name would reach.
    open_how how{};
    how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS;
    const long next = syscall(SYS_openat2, folder(), path.constData(), &how, sizeof how);
    if (next < 0)
        return 0; // a link, a name in another case, a missing folder: name by name
    m_folder.reset(static_cast<int>(next));
    m_names.insert(m_names.end(), names.begin(), names.begin() + count);
    // Each name adds itself and one separator, as enter counts it.
    m_length += path.size();
    return count;
}

bool RootWalk::enter(Part part) {
    for (;;) {
        const int next =
            openat(folder(), part.name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next >= 0) {
            m_length += 1 + part.name.size();
            if (m_length >= PATH_MAX) {
                close(next);
                errno = ENAMETOOLONG;
                return false;
            }
            m_folder.reset(next);
            m_names.push_back(std::move(part.name));
            m_name = ".";
            return true;
        }
        if (errno == ENOTDIR)
            return followLink(part.name); // a link, or a file where a folder was to be
        if (errno != ENOENT || part.exact)
            return false;
        // The other case is tried once: the name is marked exact, so a second ENOENT ends the
        // walk, while a link found under the other spelling is still followed.
        part.name = nameInOtherCase(folder(), part.name);
        part.exact = true;
        if (part.name.isEmpty()) {
            errno = ENOENT;
            return false;
        }
    }
}

bool RootWalk::settle(Part part, Last last) {
    for (;;) {
        struct stat status {};
        if (fstatat(folder(), part.name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
            if (S_ISLNK(status.st_mode) && last == Last::Follow)
                return followLink(part.name);
            m_name = std::move(part.name);
            return true;
        }
        if (errno != ENOENT)
            return false;
        // The name found on the disk is checked again from the top, so in Follow mode a link under
        // another spelling is followed too.
        if (!part.exact) {
            part.exact = true;
            if (QByteArray other = nameInOtherCase(folder(), part.name); !other.isEmpty()) {
                part.name = std::move(other);
                continue;
            }
        }
        m_name = std::move(part.name); // missing: the caller may make it
        return true;
    }
}

bool RootWalk::up() {
    if (m_names.empty()) {
        if (m_root->path.isEmpty())
            return true; // "/.." is "/"
        errno = EXDEV;
        return false;
    }
    // The length loses the name and its separator, as enter added them.
    const int parent = openat(folder(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0)
        return false;
    m_folder.reset(parent);
    m_length -= 1 + m_names.back().size();
    m_names.pop_back();
    return true;
}

bool RootWalk::followLink(const QByteArray &name) {
    // readlinkat writes no NUL and stops at the buffer's end, so a target that fills all PATH_MAX
    // bytes may be cut and counts as too long.
    QByteArray target(PATH_MAX, Qt::Uninitialized);
    const ssize_t length = readlinkat(folder(), name.constData(), target.data(), PATH_MAX);
    if (length < 0) {
        if (errno == EINVAL)
            errno = ENOTDIR; // not a link: a file where a folder was to be
        return false;
    }
    if (length >= PATH_MAX) {
        errno = ENAMETOOLONG;
        return false;
    }
    target.truncate(length);
    return splice(std::move(target));
}

bool RootWalk::splice(QByteArray target) {
    // Counted over the object's whole life, across calls to walk and into copies.
    if (++m_links > linkLimit) {
        errno = ELOOP;
        return false;
    }
    if (target.isEmpty()) {
        errno = ENOENT;
        return false;
    }
    if (target.startsWith('/')) {
        const QByteArray &root = m_root->path;
        if (!root.isEmpty()) {
            // With root "/media/d", "/media/d/x" becomes "/x", "/media/d" becomes the root itself,
            // and "/media/dx" is refused since its next byte is no "/"; the empty names this
            // leaves are taken as ".".
            if (!target.startsWith(root) ||
                (target.size() > root.size() && target[root.size()] != '/')) {
                errno = EXDEV;
                return false;
            }
            target.remove(0, root.size());
        }
        const int top = fcntl(m_root->fd.get(), F_DUPFD_CLOEXEC, 0);
        if (top < 0)
            return false;
        m_folder.reset(top);
        m_names.clear();
        m_length = root.size();
    }
    // The target's names stand where the link stood, before the names that followed it.
    const QList<QByteArray> names = target.split('/');
    // Pushed to the front in reverse so the target's names come out in order; a relative target
    // starts from the folder that holds the link, which is not moved.
    for (auto name = names.crbegin(); name != names.crend(); ++name)
        m_pending.push_front(Part{*name, true});
    return true;
}

// Root "/media/d", names {"a"} and name "b" give "/media/d/a/b"; the file system's root with
// nothing entered gives "/".
QByteArray RootWalk::localPath() const {
    QByteArray path = m_root->path;
    for (const QByteArray &name : m_names)
        path += '/' + name;
    if (m_name != ".")
        path += '/' + m_name;
    return path.isEmpty() ? QByteArray("/") : path;
}
