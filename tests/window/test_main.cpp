/*
 * Starts the widget tests with the offscreen platform unless one is already set, keeps the test
 * folders for the whole run, loads the resources and sets the organization and application names,
 * then runs every test.
 */
#include <cstdlib>

#include <QApplication>
#include <gtest/gtest.h>

#include "resources/resources.h"
#include "support/test_process.h"

int main(int argc, char **argv) {
    // Widgets run offscreen.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const TestProcessFolders folders;

    QApplication app(argc, argv);
    loadQuillsongResources();
    QApplication::setOrganizationName(QStringLiteral("Orvanta"));
    QApplication::setApplicationName(QStringLiteral("Quillsong"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
