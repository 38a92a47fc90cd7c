/*
 * Counts tagged files two ways. minimalWalk recurses folder by folder and checks each match with
 * stat, lseek and read. typedReader collects every match path in one recursive walk, then threads
 * share that list by claiming indices from an atomic counter.
 */
#include "bench/c_readers.h"

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The comparison ignores case, so ".MP3" matches too.
bool endsWithMp3(const char *name) {
    const std::size_t length = std::strlen(name);
    return length >= 4 && strcasecmp(name + length - 4, ".mp3") == 0;
}

bool isDotEntry(const char *name) {
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

void collectMatches(const std::string &folder, std::vector<std::string> &matches) {
    DIR *dir = opendir(folder.c_str());
    if (!dir)
        return;
    std::vector<std::string> subFolders;
    while (const dirent *entry = readdir(dir)) {
        if (isDotEntry(entry->d_name))
            continue;
        bool isFolder = entry->d_type == DT_DIR;
        // d_type is DT_UNKNOWN where the file system doesn't fill it; fstatat here follows links,
        // so a link to a folder is walked.
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            struct stat info {};
            isFolder = fstatat(dirfd(dir), entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
        }
        if (isFolder)
            subFolders.push_back(folder + '/' + entry->d_name);
        if (endsWithMp3(entry->d_name))
            matches.push_back(folder + '/' + entry->d_name);
    }
    closedir(dir);
    // Recursing only after closedir keeps one directory stream open at any moment, however deep
    // the tree.
    for (const std::string &sub : subFolders)
        collectMatches(sub, matches);
}

bool hasTag(const std::string &path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool tagged = false;
    struct stat info {};
    char block[128];
    // Files of 128 bytes or fewer count as untagged. For a 4224-byte file, pread reads bytes 4096
    // to 4223 without moving any file position.
    if (fstat(fd, &info) == 0 && info.st_size > 128)
        tagged = pread(fd, block, sizeof block, info.st_size - 128) == 128 &&
                 std::memcmp(block, "TAG", 3) == 0;
    close(fd);
    return tagged;
}

} // namespace

int minimalWalk(const std::string &folder) {
    std::vector<std::string> subFolders;
    if (DIR *dir = opendir(folder.c_str())) {
        while (const dirent *entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            struct stat info {};
            // stat follows links, and it runs on every entry, plain files included.
            if (stat((folder + '/' + name).c_str(), &info) == 0 && S_ISDIR(info.st_mode))
                subFolders.push_back(folder + '/' + name);
        }
        closedir(dir);
    }
    std::vector<std::string> matches;
    if (DIR *dir = opendir(folder.c_str())) {
        while (const dirent *entry = readdir(dir)) {
            if (endsWithMp3(entry->d_name))
                matches.push_back(folder + '/' + entry->d_name);
        }
        closedir(dir);
    }
    int found = 0;
    for (const std::string &path : matches) {
        struct stat info {};
        // The size comes from stat before the open, so the seek lands on the tag: 4224 - 128 =
        // 4096.
        if (stat(path.c_str(), &info) != 0 || info.st_size <= 128)
            continue;
        char block[128];
        const int fd = open(path.c_str(), O_RDONLY);
        lseek(fd, info.st_size - 128, SEEK_SET);
        if (read(fd, block, sizeof block) == 128 && std::memcmp(block, "TAG", 3) == 0)
            ++found;
        close(fd);
    }
    for (const std::string &sub : subFolders)
        found += minimalWalk(sub);
    return found;
}

int typedReader(const std::string &folder, int threads) {
    std::vector<std::string> matches;
    collectMatches(folder, matches);
    std::atomic<std::size_t> next{0};
    std::atomic<int> found{0};
    const auto work = [&] {
        // next++ hands each index to exactly one thread; a thread stops once its claimed index is
        // past the end.
        for (std::size_t i = next++; i < matches.size(); i = next++) {
            if (hasTag(matches[i]))
                ++found;
        }
    };
    std::vector<std::thread> helpers;
    // The calling thread is the first worker, so a threads value of 1 or less starts no helper.
    for (int i = 1; i < threads; ++i)
        helpers.emplace_back(work);
    work();
    for (std::thread &helper : helpers)
        helper.join();
    return found;
}
