#pragma once

#include <QString>
#include <QStringList>

// Volumes of a test's own: image files made by the system's file-system tools, and the test
// run again inside a private mount namespace, where it may loop-mount them (root only).

// Runs one of the system's tools; empty on success, else why not.
QString runTool(const char *name, const QStringList &arguments);
QString makeFatImage(const QString &path);
QString makeExt4Image(const QString &path, const QString &label, const QString &uuid);

// Runs the test that is running now again, in a private mount namespace, once the shell
// commands `mounts` have run there in `folder`; that run finds inMountNamespace() true and
// the folder in mountedFolder(), and has `environment` ("NAME=value") besides this one's. The
// test here passes when that run passes, and is skipped when the namespace or its mounts cannot
// be had.
void passInMountNamespace(const QString &folder, const QString &mounts,
                          const QStringList &environment = {});
bool inMountNamespace();
QString mountedFolder();
