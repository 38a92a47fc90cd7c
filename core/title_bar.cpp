#include "core/title_bar.h"

namespace titleBar {

namespace {

using enum Glyph;

const QString cleared;

// Each label's move shows its glyph; the clearing is uneven on purpose: a glyph stays until a
// move over the title-bar picture or the bare window, or over the one neighbour that clears it.
const CaptionSetting exitMove[] = {{Exit, QStringLiteral("x")}, {Minimise, cleared}};
const CaptionSetting minimiseMove[] = {
    {Minimise, QStringLiteral("~")}, {Exit, cleared}, {About, cleared}};
const CaptionSetting aboutMove[] = {{About, QStringLiteral("?")}};
const CaptionSetting shortMove[] = {{Short, QStringLiteral("=")}};
const CaptionSetting clearAll[] = {
    {Exit, cleared}, {Minimise, cleared}, {Short, cleared}, {About, cleared}};

struct GlyphRule {
    MoveOver where;
    std::span<const CaptionSetting> settings;
};

const GlyphRule glyphRules[] = {
    {MoveOver::Exit, exitMove},   {MoveOver::Minimise, minimiseMove},
    {MoveOver::About, aboutMove}, {MoveOver::Short, shortMove},
    {MoveOver::Form, clearAll},   {MoveOver::ControlBox, clearAll},
};

} // namespace

std::span<const CaptionSetting> captionSettings(MoveOver where) {
    for (const GlyphRule &rule : glyphRules)
        if (rule.where == where)
            return rule.settings;
    return {};
}

int rolledHeight(int heightTwips) {
    if (heightTwips == fullHeight)
        return rolledUpHeight;
    if (heightTwips == rolledUpHeight)
        return fullHeight;
    return heightTwips;
}

} // namespace titleBar
