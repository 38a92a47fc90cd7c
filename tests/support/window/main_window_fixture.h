#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "controls/dialogs.h"
#include "main_window/about_window.h"
#include "main_window/frm_main.h"
#include "main_window/help_window.h"
#include "support/temp_config.h"
#include "system/program_end.h"

// A main window built offscreen with its own settings folder, a recording dialogs layer and
// an ending that only counts.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        setDialogs(&m_dialogs);
        setProgramEnding([this] { ++m_endings; });
    }
    void TearDown() override {
        delete frmAbout::instance();
        delete frmHelp::instance();
        m_window.reset();
        setProgramEnding({});
        setDialogs(nullptr);
    }
    frmMain &window() {
        if (!m_window)
            m_window = std::make_unique<frmMain>();
        return *m_window;
    }

    TempConfig m_config;
    RecordingDialogs m_dialogs;
    int m_endings = 0;
    std::unique_ptr<frmMain> m_window;
};
