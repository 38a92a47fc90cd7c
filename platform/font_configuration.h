#pragma once

#include <thread>

// Reads the system's font configuration on a helper thread while the program makes its
// application object, which needs no fonts: the first text the main window measures would
// otherwise wait for the configuration to be read. The helper touches nothing but the font
// configuration library, which is made for use from several threads; it is waited for when
// this goes.
class FontConfigurationReading {
public:
    FontConfigurationReading();
    ~FontConfigurationReading();
    FontConfigurationReading(const FontConfigurationReading &) = delete;
    FontConfigurationReading &operator=(const FontConfigurationReading &) = delete;

private:
    std::thread m_helper;
};
