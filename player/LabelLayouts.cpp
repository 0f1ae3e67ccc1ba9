/*
 * Decides how a plain label's text is laid out and caches the result per label. A caller takes the
 * settings from labelPlacement(), passes them to layout(), and calls endFrame() once the frame's
 * labels are drawn. layout() marks the entry it returns as used; endFrame() drops the unmarked
 * entries and clears the marks for the next frame.
 */
#include "player/LabelLayouts.h"

#include "engine/text/Utf8.h"

namespace player {

namespace ui = engine::ui;

LabelPlacement labelPlacement(const ui::Label& label, float width) {
    LabelPlacement p;
    p.settings.fontSize = label.fontSize;
    p.settings.width = width;
    p.settings.wordWrap = label.wordWrap;
    p.settings.color = {};  // white: the label's colour tints it when drawn
    switch (label.alignment) {
        case ui::LabelAlignment::TopLeft:
        case ui::LabelAlignment::Left:
        case ui::LabelAlignment::BottomLeft:
            p.settings.alignment = engine::TextAlignment::Left;
            p.horizontal = 0.0f;
            break;
        case ui::LabelAlignment::Top:
        case ui::LabelAlignment::Center:
        case ui::LabelAlignment::Bottom:
            p.settings.alignment = engine::TextAlignment::Center;
            p.horizontal = 0.5f;
            break;
        case ui::LabelAlignment::TopRight:
        case ui::LabelAlignment::Right:
        case ui::LabelAlignment::BottomRight:
            p.settings.alignment = engine::TextAlignment::Right;
            p.horizontal = 1.0f;
            break;
    }
    switch (label.alignment) {
        case ui::LabelAlignment::TopLeft:
        case ui::LabelAlignment::Top:
        case ui::LabelAlignment::TopRight:
            p.vertical = 0.0f;
            break;
        case ui::LabelAlignment::Left:
        case ui::LabelAlignment::Center:
        case ui::LabelAlignment::Right:
            p.vertical = 0.5f;
            break;
        // What remains are the three bottom alignments, which put all free room above the text.
        default:
            p.vertical = 1.0f;
            break;
    }
    return p;
}

engine::ParsedText plainText(const std::string& text) {
    engine::ParsedText parsed;
    // The byte count is an upper bound, since a UTF-8 character takes one byte or more.
    parsed.elements.reserve(text.size());
    // The loop has no step of its own: decodeUtf8() moves `pos` past the character it read.
    for (std::size_t pos = 0; pos < text.size();) {
        engine::TextElement e;
        e.character = engine::decodeUtf8(text, pos);
        parsed.elements.push_back(e);
    }
    return parsed;
}

const engine::TextLayout& LabelLayouts::layout(const ui::Label& label,
                                               const LabelPlacement& placement) {
    // A label seen for the first time gets an empty entry here, and its lack of lines forces the
    // layout below. Comparing the text and settings also covers a new label that reuses the
    // address of a destroyed one.
    Entry& e = entries_[&label];
    if (e.layout.lines.empty() || e.text != label.text() || !(e.settings == placement.settings)) {
        e.text = label.text();
        e.settings = placement.settings;
        e.layout = engine::layoutText(plainText(e.text), e.settings, fonts_);
    }
    e.used = true;
    return e.layout;
}

void LabelLayouts::endFrame() {
    // Unused entries must go before the marks are cleared, or every entry would look unused.
    std::erase_if(entries_, [](const auto& entry) { return !entry.second.used; });
    for (auto& [label, entry] : entries_) {
        entry.used = false;
    }
}

}  // namespace player
