/*
 * Runs FcInit on a helper thread from construction, joining it on destruction.
 */
#include "platform/font_configuration.h"

#include <fontconfig/fontconfig.h>

FontConfigurationReading::FontConfigurationReading() : m_helper([] { FcInit(); }) {
}

FontConfigurationReading::~FontConfigurationReading() {
    m_helper.join();
}
