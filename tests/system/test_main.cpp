#include <QCoreApplication>
#include <gtest/gtest.h>

#include "support/test_process.h"

int main(int argc, char **argv) {
    const TestProcessFolders folders;
    // The tests start processes, and the ones that mount volumes run this program again.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
