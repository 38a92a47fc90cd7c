#pragma once

#include <QByteArray>
#include <QTemporaryDir>

// Points one of the user's XDG folders at a temporary folder for one test.
class TempXdgFolder {
public:
    explicit TempXdgFolder(const char *variable) : m_variable(variable), m_old(qgetenv(variable)) {
        qputenv(variable, m_dir.path().toLocal8Bit());
    }
    ~TempXdgFolder() {
        if (m_old.isEmpty())
            qunsetenv(m_variable);
        else
            qputenv(m_variable, m_old);
    }
    TempXdgFolder(const TempXdgFolder &) = delete;
    TempXdgFolder &operator=(const TempXdgFolder &) = delete;
    QString path() const { return m_dir.path(); }

private:
    const char *m_variable;
    QTemporaryDir m_dir;
    QByteArray m_old;
};

// The settings store's folder.
class TempConfig : public TempXdgFolder {
public:
    TempConfig() : TempXdgFolder("XDG_CONFIG_HOME") {}
};

// The folder of the program's state: the drive letters it has given.
class TempState : public TempXdgFolder {
public:
    TempState() : TempXdgFolder("XDG_STATE_HOME") {}
};
