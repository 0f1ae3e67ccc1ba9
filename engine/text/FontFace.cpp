/*
 * Opens a font file at one pixel size through SDL_ttf and answers metric and kerning queries from
 * caches filled on first use. glyph() and kerning() use a flat table for low code points and a
 * hash map for the rest. If the file does not open, sizes become fixed fractions of the pixel size
 * and hasKerning_ stays false, which keeps kerning() from passing SDL_ttf a null font.
 */
#include "engine/text/FontFace.h"

#include <algorithm>

namespace engine {

void FontFace::CloseFont::operator()(TTF_Font* font) const {
    TTF_CloseFont(font);
}

FontFace::FontFace(const std::filesystem::path& file, int pixelSize)
    : pixelSize_(std::max(1, pixelSize)) {
    font_.reset(TTF_OpenFont(file.c_str(), pixelSize_));
    float size = static_cast<float>(pixelSize_);
    if (font_) {
        ascent_ = static_cast<float>(TTF_FontAscent(font_.get()));
        descent_ = static_cast<float>(-TTF_FontDescent(font_.get()));
        lineHeight_ = static_cast<float>(TTF_FontLineSkip(font_.get()));
        hasKerning_ = TTF_GetFontKerning(font_.get()) != 0;
    } else {
        openError_ = TTF_GetError();
        ascent_ = 0.8f * size;
        descent_ = 0.2f * size;
        lineHeight_ = 1.2f * size;
    }
    if (hasKerning_) {
        directKerning_.assign(DirectKerning * DirectKerning, UnknownKerning);
    }
}

FontFace::~FontFace() = default;

GlyphMetrics FontFace::measure(char32_t c) const {
    GlyphMetrics metrics;
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
    int advance = 0;
    if (font_ && TTF_GlyphMetrics32(font_.get(), c, &minX, &maxX, &minY, &maxY, &advance) == 0) {
        metrics.advance = static_cast<float>(advance);
        metrics.minX = static_cast<float>(minX);
        metrics.maxX = static_cast<float>(maxX);
        metrics.minY = static_cast<float>(minY);
        metrics.maxY = static_cast<float>(maxY);
        return metrics;
    }
    // Also reached when an open font reports failure for the glyph. At size 20 the advance is 12
    // and the box spans 1 to 11 across and 0 to 14 up.
    float size = static_cast<float>(pixelSize_);
    metrics.advance = 0.6f * size;
    metrics.minX = 0.05f * size;
    metrics.maxX = 0.55f * size;
    metrics.maxY = 0.7f * size;
    return metrics;
}

const GlyphMetrics& FontFace::glyph(char32_t c) {
    if (c < DirectGlyphs) {
        if (!directKnown_[c]) {
            directGlyphs_[c] = measure(c);
            directKnown_[c] = true;
        }
        return directGlyphs_[c];
    }
    auto it = otherGlyphs_.find(c);
    // References to unordered_map elements survive rehashing, so earlier results stay valid as
    // glyphs are added.
    if (it == otherGlyphs_.end()) {
        it = otherGlyphs_.emplace(c, measure(c)).first;
    }
    return it->second;
}

float FontFace::kerning(char32_t previous, char32_t c) {
    if (!hasKerning_) {
        return 0.0f;
    }
    if (previous < DirectKerning && c < DirectKerning) {
        std::int16_t& cached = directKerning_[previous * DirectKerning + c];
        if (cached == UnknownKerning) {
            int value = TTF_GetFontKerningSizeGlyphs32(font_.get(), previous, c);
            // The clamp stops at -32767 because -32768 is UnknownKerning; storing that would
            // repeat the slow lookup on each call.
            cached = static_cast<std::int16_t>(std::clamp(value, -32767, 32767));
        }
        return cached;
    }
    std::uint64_t key = (static_cast<std::uint64_t>(previous) << 32) | c;
    auto it = otherKerning_.find(key);
    if (it == otherKerning_.end()) {
        float value = static_cast<float>(TTF_GetFontKerningSizeGlyphs32(font_.get(), previous, c));
        it = otherKerning_.emplace(key, value).first;
    }
    return it->second;
}

}  // namespace engine
