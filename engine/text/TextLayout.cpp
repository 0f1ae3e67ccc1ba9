/*
 * Turns parsed text into positioned characters and lines in one forward pass, then answers point
 * queries on the result. Each element is measured and appended at the pen; one that does not fit
 * closes the line at its last blank or right before itself. Closing a line fills in the vertical
 * positions, and alignment runs last because an unwrapped text must first know its widest line.
 * Records match the parsed elements one to one, so an index means the same in both. Queries rely
 * on line tops and cell left edges never decreasing.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

constexpr float MaxFontSize = 4096.0f;
constexpr float FitTolerance = 1e-3f;  // absorbs rounding in sums of scaled advances

bool isBlank(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\u200B';
}
// A tab also falls in this range, so place() tests isBlank first; otherwise tabs would lose their
// advance.
bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// std::clamp and std::max hand a NaN first argument back unchanged, so it has to be replaced
// before they see it.
float finiteOr(float value, float fallback) {
    return std::isfinite(value) ? value : fallback;
}

class Layouter {
public:
    Layouter(const ParsedText& text, const TextLayoutSettings& settings, FontLibrary& fonts)
        : text_(text), settings_(settings), fonts_(fonts) {
        fontSize_ = std::clamp(finiteOr(settings.fontSize, 0.0f), 0.0f, MaxFontSize);
        pixelSize_ = FontLibrary::pixelSizeFor(fontSize_);
        // Face metrics are measured at the whole pixel size; this factor converts them to the
        // requested, possibly fractional, font size.
        scale_ = fontSize_ / static_cast<float>(pixelSize_);
        FontFace& regular = face(FontStyle::Regular);
        ascent_ = regular.ascent() * scale_;
        descent_ = regular.descent() * scale_;
        lineHeight_ = regular.lineHeight() * scale_;
        // The floor keeps pitch_ from going negative, which characterAt's binary search over line
        // tops needs. With a line height of 40, a spacing of -50 becomes -40 and the pitch 0.
        float spacing = std::max(finiteOr(settings.lineSpacing, 0.0f), -lineHeight_);
        pitch_ = lineHeight_ + spacing;
        wrap_ = settings.wordWrap && settings.width > 0.0f && std::isfinite(settings.width);
        width_ = wrap_ ? settings.width : 0.0f;
    }

    TextLayout run() {
        out_.fontSize = fontSize_;
        out_.pixelSize = pixelSize_;
        out_.links = text_.links;
        out_.sheets = text_.sheets;
        out_.characters.reserve(text_.elements.size());
        // Must run before the first place(), which reads the picture sizes from out_.sprites by
        // the same index.
        for (const ParsedSprite& sprite : text_.sprites) {
            const SpriteGlyph& glyph = text_.sheets[sprite.sheet]->glyphs()[sprite.glyph];
            out_.sprites.push_back({glyph.name, glyph.index, glyph.rect, sprite.sheet});
        }
        int count = static_cast<int>(text_.elements.size());
        for (int i = 0; i < count; ++i) {
            place(i);
        }
        // Closes the last line even when it is empty, so lines.back() below is valid for an empty
        // text and a final "\n" is followed by an empty line.
        finishLine(count);
        align();
        const LineRecord& last = out_.lines.back();
        out_.height = last.top + last.height;
        // A member is not moved implicitly on return. The move empties out_, so run() works once
        // per Layouter.
        return std::move(out_);
    }

private:
    FontFace& face(FontStyle style) {
        // The style's numeric value is the slot, so it has to stay below the array's size of four.
        FontFace*& cached = faces_[static_cast<std::size_t>(style)];
        if (!cached) {
            cached = &fonts_.face(style, pixelSize_);
        }
        return *cached;
    }

    // On entry out_.characters holds exactly i records. Positions written here are final only in x
    // and only until a wrap or align() shifts them; finishLine adds y.
    void place(int i) {
        const TextElement& element = text_.elements[i];
        CharacterRecord record;
        record.character = element.character;
        record.bold = element.bold;
        record.italic = element.italic;
        record.color = element.color.value_or(settings_.color);
        record.link = element.link;

        if (element.character == U'\n') {
            record.box.x = penX_;
            record.origin.x = penX_;
            record.quad.x = penX_;
            out_.characters.push_back(record);
            // The break belongs to the line it ends, hence i + 1.
            finishLine(i + 1);
            return;
        }

        float advance = 0.0f;
        float kern = 0.0f;
        bool breakable = false;
        // Blanks and control characters clear this, so they may hang past the width instead of
        // starting a new line.
        bool mustFit = true;
        bool kernable = false;
        FontStyle style = fontStyleOf(element.bold, element.italic);
        if (element.sprite >= 0) {
            record.sprite = element.sprite;
            const SpriteCharacter& sprite = out_.sprites[element.sprite];
            record.materialReferenceIndex = sprite.sheet + 1;
            // Keeps the aspect ratio at a height of fontSize_: a 64 by 32 picture at size 36
            // advances 72. A height that is not positive gives a square.
            advance = sprite.glyph.height > 0 ? fontSize_ * static_cast<float>(sprite.glyph.width) /
                                                    static_cast<float>(sprite.glyph.height)
                                              : fontSize_;
            advance = std::max(advance, 0.0f);
            // Measured from the baseline with y pointing down. For ascent 30, descent 10 and size
            // 36 this is -30 + 2 = -28, so the picture covers -28 to 8 inside the band -30 to 10.
            float top = -ascent_ + (ascent_ + descent_ - fontSize_) / 2.0f;
            record.quad = {0.0f, top, advance, fontSize_};
        } else if (isBlank(element.character)) {
            float space = face(style).glyph(U' ').advance * scale_;
            advance = element.character == U' '    ? space
                      : element.character == U'\t' ? 4.0f * space
                                                   : 0.0f;
            breakable = true;
            mustFit = false;
        } else if (isControl(element.character)) {
            mustFit = false;
        } else {
            FontFace& font = face(style);
            const GlyphMetrics& glyph = font.glyph(element.character);
            advance = glyph.advance * scale_;
            // Glyph metrics have y pointing up from the baseline, so the top edge is the negated
            // maxY.
            record.quad = {glyph.minX * scale_, -glyph.maxY * scale_,
                           (glyph.maxX - glyph.minX) * scale_, (glyph.maxY - glyph.minY) * scale_};
            if (previousValid_ && previousStyle_ == style && i > lineStart_) {
                kern = font.kerning(previousCharacter_, element.character) * scale_;
                // Limits negative kerning to the previous cell's width, so that cell cannot become
                // negative and left edges stay in order. A kern of -8 after a cell 5 wide becomes
                // -5.
                kern = std::max(kern, -out_.characters.back().box.width);
            }
            kernable = true;
        }

        // The test against lineStart_ lets the first character of a line stay however wide it is;
        // without it a narrow width would produce empty lines.
        if (mustFit && wrap_ && i > lineStart_ && penX_ + kern + advance > width_ + FitTolerance) {
            kern = wrapBefore(i, advance, kern);
        }
        // The previous cell takes up the kerning, so its right edge still meets this character's
        // left edge.
        if (kern != 0.0f) {
            out_.characters.back().box.width += kern;
        }
        float x = penX_ + kern;
        record.box.x = x;
        record.box.width = advance;
        record.origin.x = x;
        record.quad.x += x;
        out_.characters.push_back(record);
        penX_ = x + advance;
        previousValid_ = kernable;
        previousCharacter_ = element.character;
        previousStyle_ = style;
        if (breakable) {
            breakAfter_ = i + 1;
        }
    }

    /// Character i (advance and kerning given) does not fit: end the line at the last blank,
    /// carrying the word before i over, or right before i when that word alone is too wide.
    /// Gives the kerning that still applies before i.
    float wrapBefore(int i, float advance, float kern) {
        if (breakAfter_ > lineStart_) {
            int from = breakAfter_;
            finishLine(from);
            // The blank stood directly before i, so no characters move over and the pen is already
            // at 0.
            if (from == i) {
                return 0.0f;
            }
            // Only x moves, since the carried records have no y yet. With width 100, a word in 80
            // to 95 and a next advance of 10 reach 105; shifting by 80 puts the word at 0 to 15,
            // and the character then ends at 25.
            float shift = out_.characters[from].box.x;
            for (int k = from; k < i; ++k) {
                CharacterRecord& moved = out_.characters[k];
                moved.box.x -= shift;
                moved.quad.x -= shift;
                moved.origin.x -= shift;
            }
            penX_ = out_.characters[i - 1].box.right();
            // The carried word can still be too wide with i added: one of 90 plus an advance of 15
            // exceeds 100, so a second line ends right before i.
            if (penX_ + kern + advance <= width_ + FitTolerance) {
                return kern;
            }
        }
        finishLine(i);
        return 0.0f;
    }

    // Closes the characters from lineStart_ up to, not including, end; records beyond end are left
    // for the next line. Each character must pass through here once, because quad.y is added to,
    // not set.
    void finishLine(int end) {
        LineRecord line;
        line.firstCharacterIndex = lineStart_;
        line.characterCount = end - lineStart_;
        line.top = static_cast<float>(out_.lines.size()) * pitch_;
        line.height = lineHeight_;
        line.baseline = line.top + ascent_;
        int lineIndex = static_cast<int>(out_.lines.size());
        for (int k = lineStart_; k < end; ++k) {
            CharacterRecord& record = out_.characters[k];
            record.line = lineIndex;
            record.box.y = line.top;
            record.box.height = lineHeight_;
            record.origin.y = line.baseline;
            record.quad.y += line.baseline;
        }
        // Searches back for the last visible character, so trailing blanks do not disturb
        // alignment. A line without one keeps width 0.
        for (int k = end - 1; k >= lineStart_; --k) {
            char32_t c = out_.characters[k].character;
            if (out_.characters[k].isSprite() || (!isBlank(c) && !isControl(c))) {
                line.width = out_.characters[k].box.right();
                break;
            }
        }
        out_.lines.push_back(line);
        lineStart_ = end;
        penX_ = 0.0f;
        breakAfter_ = -1;
        previousValid_ = false;
    }

    // Lines of 120 and 200 without wrapping give a layout width of 200, so centring shifts the
    // shorter by 40 and right alignment by 80. A single character wider than the wrapping width
    // gets a negative shift and sticks out.
    void align() {
        float layoutWidth = width_;
        if (!wrap_) {
            for (const LineRecord& line : out_.lines) {
                layoutWidth = std::max(layoutWidth, line.width);
            }
        }
        out_.width = layoutWidth;
        float factor = settings_.alignment == TextAlignment::Center  ? 0.5f
                       : settings_.alignment == TextAlignment::Right ? 1.0f
                                                                     : 0.0f;
        if (factor == 0.0f) {
            return;
        }
        for (LineRecord& line : out_.lines) {
            float shift = (layoutWidth - line.width) * factor;
            line.left = shift;
            for (int k = 0; k < line.characterCount; ++k) {
                CharacterRecord& record = out_.characters[line.firstCharacterIndex + k];
                record.box.x += shift;
                record.quad.x += shift;
                record.origin.x += shift;
            }
        }
    }

    const ParsedText& text_;
    const TextLayoutSettings& settings_;
    FontLibrary& fonts_;
    std::array<FontFace*, 4> faces_{};
    TextLayout out_;

    float fontSize_ = 0.0f;
    int pixelSize_ = 1;
    float scale_ = 1.0f;
    float ascent_ = 0.0f;
    float descent_ = 0.0f;
    float lineHeight_ = 0.0f;
    float pitch_ = 0.0f;
    bool wrap_ = false;
    float width_ = 0.0f;

    int lineStart_ = 0;
    float penX_ = 0.0f;
    // Index just after the current line's latest blank, or -1 while it has none.
    int breakAfter_ = -1;
    bool previousValid_ = false;
    char32_t previousCharacter_ = 0;
    FontStyle previousStyle_ = FontStyle::Regular;
};

}  // namespace

TextLayout layoutText(const ParsedText& text, const TextLayoutSettings& settings,
                      FontLibrary& fonts) {
    return Layouter(text, settings, fonts).run();
}

int TextLayout::characterAt(TextPoint p) const {
    // Finds the first line starting below p.y, then steps back one; where lines overlap, the later
    // one wins.
    auto line = std::upper_bound(lines.begin(), lines.end(), p.y,
                                 [](float y, const LineRecord& l) { return y < l.top; });
    if (line == lines.begin()) {
        return -1;
    }
    --line;
    // The negated comparison also turns away a NaN y, and the height test rejects points in the
    // gap between lines.
    if (!(p.y < line->top + line->height) || line->characterCount == 0) {
        return -1;
    }
    auto first = characters.begin() + line->firstCharacterIndex;
    auto last = first + line->characterCount;
    // Zero-width cells share their left edge with the next cell; taking the last match skips them
    // in favour of the one with room.
    auto next = std::upper_bound(first, last, p.x,
                                 [](float x, const CharacterRecord& c) { return x < c.box.x; });
    if (next == first) {
        return -1;
    }
    int index = static_cast<int>(next - characters.begin()) - 1;
    return characters[index].box.contains(p) ? index : -1;
}

int TextLayout::linkAt(TextPoint p) const {
    int index = characterAt(p);
    return index < 0 ? -1 : characters[index].link;
}

const SpriteCharacter* TextLayout::spriteOf(int index) const {
    if (index < 0 || index >= static_cast<int>(characters.size())) {
        return nullptr;
    }
    int sprite = characters[index].sprite;
    return sprite < 0 ? nullptr : &sprites[sprite];
}

}  // namespace engine
