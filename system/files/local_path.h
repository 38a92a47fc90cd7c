#pragma once

#include <QByteArray>

// Whether a path of this machine, in its local form, names a folder (through links).
bool isLocalFolder(const QByteArray &local);
