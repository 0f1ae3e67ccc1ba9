#pragma once

#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/Markup.h"
#include "engine/text/SpriteSheetAsset.h"
#include "engine/text/TextLayout.h"

namespace engine {

/// A rich label's text without its scene object: the markup, how to lay it out and which
/// sprite sheets it draws from, and the parsed text and layout built from them when asked for.
///
/// Parsing runs again only after the text or the sheets change; layout only after that or a
/// settings change. Sprite tags that name a missing sheet or picture are shown as text and
/// logged as a warning at each parse, with the log context given.
///
/// `fonts` and `log` must outlive the object. Main thread only.
class RichText {
public:
    RichText(FontLibrary& fonts, Log& log, std::string logContext = {});

    /// Sets the markup. Gives true when it differs from the current text (the moment for a
    /// label to announce that its text changed).
    bool setText(std::string markup);
    const std::string& text() const { return text_; }

    void setSettings(const TextLayoutSettings& settings);
    const TextLayoutSettings& settings() const { return settings_; }

    /// Sets the default sheet and the resolver; always parses again on the next request.
    void setSpriteSheets(SpriteSheetSource sheets);
    const SpriteSheetSource& spriteSheets() const { return sheets_; }

    /// Drops the parsed text and layout, for when something they depend on changed out of sight
    /// (a sheet's pictures, the font files).
    void invalidate();

    /// The parsed text. Valid until the next setter or invalidate call.
    const ParsedText& parsed();
    /// The layout. Valid until the next setter or invalidate call.
    const TextLayout& layout();
    /// TextLayout::linkAt on the current layout (label-local point).
    int linkAt(TextPoint p) { return layout().linkAt(p); }

private:
    FontLibrary& fonts_;
    Log& log_;
    std::string logContext_;
    std::string text_;
    TextLayoutSettings settings_;
    SpriteSheetSource sheets_;
    std::optional<ParsedText> parsed_;
    std::optional<TextLayout> layout_;
};

}  // namespace engine
