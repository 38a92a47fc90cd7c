#include "platform/windows_path.h"

namespace windowsPath {

// This machine's drives. For now only c:, the root file system.
std::vector<DriveEntry> systemDriveTable() {
    return {DriveEntry{u'c', QStringLiteral("/"), {}, {}, {}}};
}

} // namespace windowsPath
