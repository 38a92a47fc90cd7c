/*
 * Builds an offscreen Qt application whose settings and runtime folders live in a temporary
 * folder, and reads the process's resident memory.
 */
#include "bench/bench_program.h"

#include <cstdio>
#include <cstdlib>

#include <malloc.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include "resources/resources.h"

BenchProgram::BenchProgram(int &argc, char **argv) {
    // An overwrite flag of 0 keeps a platform or runtime folder the caller already set; only the
    // settings folder is forced.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const QString runtime = scratchPath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    // Runtime folders are expected to be private to their owner (mode 0700).
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit().constData(), 0);
    setenv("XDG_CONFIG_HOME", scratchPath(QStringLiteral("config")).toLocal8Bit().constData(), 1);

    m_application = std::make_unique<QApplication>(argc, argv);
    loadQuillsongResources();
    QApplication::setOrganizationName(QStringLiteral("Orvanta"));
    QApplication::setApplicationName(QStringLiteral("Quillsong"));
}

double residentMegabytes() {
    malloc_trim(0);
    long pages = 0, resident = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        // The second field of statm is resident pages; a failed read or open yields 0 MB.
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}
