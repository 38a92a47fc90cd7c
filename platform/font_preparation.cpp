#include "platform/font_preparation.h"

#include <fontconfig/fontconfig.h>

#include <QFont>
#include <QFontMetrics>

#include "platform/fonts.h"

FontPreparation::FontPreparation() : m_helper([this] { prepare(); }) {
}

FontPreparation::~FontPreparation() {
    {
        const std::lock_guard lock(m_mutex);
        if (m_stage == Stage::Configuration)
            m_stage = Stage::Ending; // the application object was never made
    }
    m_next.notify_one();
    m_helper.join();
}

void FontPreparation::applicationMade() {
    {
        const std::lock_guard lock(m_mutex);
        m_stage = Stage::Database;
    }
    m_next.notify_one();
}

void FontPreparation::prepare() {
    FcInit();
    std::unique_lock lock(m_mutex);
    m_next.wait(lock, [this] { return m_stage != Stage::Configuration; });
    if (m_stage == Stage::Ending)
        return;
    lock.unlock();
    // Measuring a font reads the database and finds the family that stands in for a missing
    // one, both kept for every thread: the windows' family, Arial, and the default font.
    for (const QFont &font : {arialFont(9, true), QFont()})
        QFontMetrics(font).height();
}
