#include "player/GlyphCache.h"

#include <SDL2/SDL_ttf.h>
#include <algorithm>

namespace player {

GlyphCache::GlyphCache(SDL_Renderer* renderer, engine::FontLibrary& fonts)
    : renderer_(renderer), fonts_(fonts) {}

const GlyphImage& GlyphCache::glyph(engine::FontStyle style, int pixelSize, char32_t c,
                                    SDL_Color ink) {
    pixelSize = std::clamp(pixelSize, 1, engine::FontLibrary::MaxPixelSize);
    // 21 bits of code point, 12 of size, 2 of style, 24 of colour.
    const std::uint64_t rgb = ink.r | (ink.g << 8) | (static_cast<std::uint64_t>(ink.b) << 16);
    const std::uint64_t key = static_cast<std::uint64_t>(c) |
                              (static_cast<std::uint64_t>(pixelSize) << 21) |
                              (static_cast<std::uint64_t>(style) << 33) | (rgb << 35);
    auto it = glyphs_.find(key);
    if (it == glyphs_.end()) {
        it = glyphs_.emplace(key, make(style, pixelSize, c, ink)).first;
    }
    Entry& entry = it->second;
    if (entry.pending && renderer_ != nullptr) {
        SurfaceHandle image = std::move(entry.pending);
        upload(entry, *image);
    }
    return entry.image;
}

GlyphCache::Entry GlyphCache::make(engine::FontStyle style, int pixelSize, char32_t c,
                                   SDL_Color ink) {
    Entry entry;
    engine::FontFace& face = fonts_.face(style, pixelSize);
    TTF_Font* font = face.handle();
    if (font == nullptr || c == U' ' || c == U'\t' || c == U'\n' || c < 0x20) {
        return entry;
    }
    // Drawn before it is measured: drawing leaves the glyph's metrics in SDL_ttf's own cache,
    // whereas measuring first would have SDL_ttf load (and hint) the glyph twice.
    SurfaceHandle surface(TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(c),
                                                    SDL_Color{ink.r, ink.g, ink.b, 255}));
    // The layout's own metrics, so a glyph's ink sits where the layout measured it.
    const engine::GlyphMetrics& metrics = face.glyph(c);
    if (!(metrics.maxX > metrics.minX) || !surface) {
        return entry;
    }
    entry.image.width = surface->w;
    entry.image.height = surface->h;
    // SDL_ttf starts the pen far enough right that ink left of it is not cut, and puts the
    // baseline at the font's ascent.
    entry.image.penX = std::max(0, static_cast<int>(-metrics.minX));
    entry.image.baselineY = static_cast<int>(face.ascent());
    if (renderer_ == nullptr) {
        entry.pending = std::move(surface);
    } else {
        upload(entry, *surface);
    }
    return entry;
}

void GlyphCache::upload(Entry& entry, SDL_Surface& image) {
    entry.owned.reset(SDL_CreateTextureFromSurface(renderer_, &image));
    if (entry.owned) {
        SDL_SetTextureBlendMode(entry.owned.get(), SDL_BLENDMODE_BLEND);
    }
    entry.image.texture = entry.owned.get();
}

}  // namespace player
