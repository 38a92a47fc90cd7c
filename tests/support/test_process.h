#pragma once

#include <QString>

// Sets a test process apart for as long as it lives: a runtime folder of its own, a state folder
// inside it, and no proxy between the tests and the loopback server. Made before the application
// object; the folders go with it.
class TestProcessFolders {
public:
    TestProcessFolders();
    ~TestProcessFolders();
    TestProcessFolders(const TestProcessFolders &) = delete;
    TestProcessFolders &operator=(const TestProcessFolders &) = delete;

private:
    QString m_runtime;
};
