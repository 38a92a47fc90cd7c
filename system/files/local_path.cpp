/*
 * Asks stat, which follows links, whether a local path is a folder.
 */
#include "system/files/local_path.h"

#include <sys/stat.h>

bool isLocalFolder(const QByteArray &local) {
    struct stat status {};
    return ::stat(local.constData(), &status) == 0 && S_ISDIR(status.st_mode);
}
