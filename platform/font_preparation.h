#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

// Prepares the fonts on a helper thread while the program starts. It reads the system's font
// configuration while the program makes its application object, which needs no fonts; once told
// that the object exists, it reads Qt's font database and finds the families that stand in for
// the windows' Arial and for the default font (every text box lays its first, empty text out in
// it), while the main thread builds the window's pictures and buttons. The main window would
// otherwise wait for each of these at its first text. The helper touches only the font
// configuration library and Qt's font database, both made for use from several threads (each
// thread keeps its own font engines); it ends moments after the start and is waited for when
// this goes.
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
