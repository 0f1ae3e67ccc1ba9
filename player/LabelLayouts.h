#pragma once

#include <string>
#include <unordered_map>

#include "engine/text/FontLibrary.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Label.h"

namespace player {

/// How a label's text sits in its rectangle: the layout settings and the share of the free
/// room above the text block (0 top, 0.5 middle, 1 bottom) and left of it.
struct LabelPlacement {
    engine::TextLayoutSettings settings;
    float vertical = 0.0f;
    float horizontal = 0.0f;
};

/// The layout settings of a plain label in a rectangle `width` canvas units wide.
LabelPlacement labelPlacement(const engine::ui::Label& label, float width);

/// The text of a plain label as the layout reads it: every character shown as written (no
/// markup), in the label's colour.
engine::ParsedText plainText(const std::string& text);

/// The layouts of the plain labels drawn, kept from frame to frame and made again only when a
/// label's text, size, wrapping, alignment or width changed.
///
/// Labels are told apart by address; a label not drawn in a frame is forgotten at endFrame(),
/// so a destroyed label's entry never outlives the frame after its last draw. `fonts` must
/// outlive the object. Main thread only.
class LabelLayouts {
public:
    explicit LabelLayouts(engine::FontLibrary& fonts) : fonts_(fonts) {}

    /// The layout of `label`'s text for `placement` (from labelPlacement). Valid until the
    /// next endFrame().
    const engine::TextLayout& layout(const engine::ui::Label& label,
                                     const LabelPlacement& placement);
    /// Forgets the labels that were not asked for since the previous call.
    void endFrame();
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::string text;
        engine::TextLayoutSettings settings;
        engine::TextLayout layout;
        bool used = false;
    };
    engine::FontLibrary& fonts_;
    std::unordered_map<const engine::ui::Label*, Entry> entries_;
};

}  // namespace player
