#pragma once

#include <sys/stat.h>

// The read-only attribute of this platform: no write permission for anyone. Checked by hand
// because root may write, replace and delete whatever the permissions say.
inline bool isReadOnly(const struct stat &status) {
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}
