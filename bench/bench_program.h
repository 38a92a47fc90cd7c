#pragma once

#include <memory>

#include <QApplication>
#include <QString>
#include <QTemporaryDir>

// The program's application for a benchmark: offscreen, with its resources, and with a runtime
// folder and a settings folder of its own in a scratch folder, so that a run never touches the
// user's settings.
class BenchProgram {
public:
    BenchProgram(int &argc, char **argv);

    // A path in the scratch folder, which goes when the benchmark ends.
    QString scratchPath(const QString &name) const { return m_scratch.filePath(name); }

private:
    QTemporaryDir m_scratch;
    std::unique_ptr<QApplication> m_application;
};

// The memory the program holds now, in megabytes, without what the allocator keeps for later.
double residentMegabytes();
