#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

// Prepares the fonts on a helper thread while the program starts. First it reads the system's
// font configuration, while the program makes its application object, which needs no fonts.
// Once told that the application object exists, it reads the font database and resolves the
// window font and the default font, which the main window's text boxes lay their text out in
// once, while the main thread builds the window's pictures and buttons. The main window would
// otherwise wait for each of these at its first text. The helper touches nothing but the font
// configuration library and Qt's font database, both made for use from several threads (each
// thread keeps its own font engines); it is waited for when this goes.
class FontPreparation {
public:
    FontPreparation();
    ~FontPreparation();
    FontPreparation(const FontPreparation &) = delete;
    FontPreparation &operator=(const FontPreparation &) = delete;

    void applicationMade();

private:
    enum class Stage { Configuration, Database, Ending };
    void prepare();

    std::mutex m_mutex;
    std::condition_variable m_next;
    Stage m_stage = Stage::Configuration;
    std::thread m_helper;
};
