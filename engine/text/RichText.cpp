/*
 * Builds the parsed text and the layout lazily as two cached stages; setters only empty the caches
 * their input feeds, so several changes before a request cost one rebuild.
 */
#include "engine/text/RichText.h"

namespace engine {

RichText::RichText(FontLibrary& fonts, Log& log, std::string logContext)
    : fonts_(fonts), log_(log), logContext_(std::move(logContext)) {}

bool RichText::setText(std::string markup) {
    if (markup == text_) {
        return false;
    }
    text_ = std::move(markup);
    invalidate();
    return true;
}

void RichText::setSettings(const TextLayoutSettings& settings) {
    if (settings == settings_) {
        return;
    }
    settings_ = settings;
    // Parsing does not read the settings, so parsed_ stays and its sprite warnings are not logged
    // again.
    layout_.reset();
}

void RichText::setSpriteSheets(SpriteSheetSource sheets) {
    sheets_ = std::move(sheets);
    invalidate();
}

void RichText::invalidate() {
    parsed_.reset();
    // Must go together with parsed_: layout() tests only layout_ and would keep returning the
    // layout of the old text.
    layout_.reset();
}

const ParsedText& RichText::parsed() {
    if (!parsed_) {
        parsed_ = parseMarkup(text_, sheets_);
        for (const std::string& sprite : parsed_->unknownSprites) {
            log_.warning("unknown sprite '" + sprite + "' shown as text", logContext_);
        }
    }
    return *parsed_;
}

const TextLayout& RichText::layout() {
    if (!layout_) {
        layout_ = layoutText(parsed(), settings_, fonts_);
    }
    return *layout_;
}

}  // namespace engine
