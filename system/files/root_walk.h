#pragma once

#include <deque>
#include <memory>
#include <vector>

#include <QByteArray>

#include "system/files/unique_fd.h"

// A drive's root folder, held open, and its path on this machine as the system's bytes.
struct DriveRoot {
    UniqueFd fd;     // opened for reaching its entries (O_PATH)
    QByteArray path; // without a final "/": empty for the root of the file system
};

// A walk down from a drive's root that never leaves it, whatever links the drive holds.
//
// Each name is opened relative to the folder reached before it and without following a link,
// so what is checked is what is used. A link is read and its target walked in its place (from
// the root for an absolute target that lies below the root's path), at most 40 of them. A link
// or a ".." that would lead above the root stops the walk with EXDEV; at the root of the file
// system itself ".." stays where it is, as the system's own walk does. A name that is missing
// in its exact letter case is matched in another case where the caller asks, as the player's
// file systems match names; a link's target is taken as it stands. A path longer than the
// system takes (PATH_MAX) stops the walk with ENAMETOOLONG, so a tree of any depth costs a
// bounded walk.
class RootWalk {
public:
    enum class Last {
        Follow, // a link at the end is followed to the entry it names, which may be missing
        Keep,   // the last name is left as it is, a link or not
        Enter,  // the last name is entered as a folder too
    };

    explicit RootWalk(std::shared_ptr<const DriveRoot> root);
    RootWalk(const RootWalk &other);
    RootWalk(RootWalk &&) = default;
    RootWalk &operator=(RootWalk &&) = default;
    RootWalk &operator=(const RootWalk &) = delete;

    // Walks `names` down from the folder reached so far. Every name but the last is entered as
    // a folder; the last is left in folder() as name() as `last` says. False, with errno set,
    // when a folder on the way is missing (ENOENT, ENOTDIR), a link leads above the root
    // (EXDEV), there are too many links (ELOOP) or the path is too long (ENAMETOOLONG). The
    // last name may be missing; with no name, or a last "." or "..", name() is ".".
    bool walk(const std::vector<QByteArray> &names, Last last, bool matchCase);

    // The folder reached (O_PATH) and the name in it, as found on the disk.
    int folder() const { return m_folder.get(); }
    const QByteArray &name() const { return m_name; }
    // Where the walk stands, as a path of this machine: for messages and tests only, since a
    // path opened again would be walked by the system, links and all.
    QByteArray localPath() const;

private:
    struct Part {
        QByteArray name;
        bool exact; // matched only in its own letter case
    };
    // Enters the first `count` names at once where each is a plain folder in its exact letter
    // case, as most paths are: how many were entered, none where any is not.
    std::size_t enterPlain(const std::vector<QByteArray> &names, std::size_t count);
    bool enter(Part part);
    bool settle(Part part, Last last);
    bool up();
    bool followLink(const QByteArray &name);
    bool splice(QByteArray target);

    std::shared_ptr<const DriveRoot> m_root;
    UniqueFd m_folder;
    std::vector<QByteArray> m_names; // the folders entered below the root
    qsizetype m_length = 0;          // of the path the names make
    QByteArray m_name = ".";
    int m_links = 0;
    std::deque<Part> m_pending;
};
