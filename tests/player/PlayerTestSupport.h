/*
 * Lets the player's drawing tests render into memory and read the pixels back. A Canvas pairs a
 * surface with a software renderer that draws on it; tests hand the renderer to the code under
 * test, then compare pixel() values, which PrintTo makes readable in failures.
 */
#pragma once

#include <filesystem>
#include <ostream>

#include <SDL2/SDL.h>

#include "engine/text/FontLibrary.h"
#include "player/SdlHandles.h"
#include "tests/engine/text/TextTestSupport.h"

/// Lets test failures show a pixel as "rgba(1, 2, 3, 255)".
inline void PrintTo(const SDL_Color& c, std::ostream* os) {
    *os << "rgba(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ", " << int{c.a} << ")";
}

namespace player::testing {

using engine::testing::sourceDirectory;
using engine::testing::standardFonts;

/// An RGBA surface of its own with SDL's software renderer drawing on it: no display needed.
struct Canvas {
    // Must outlive the renderer that draws on it: the destructor's body destroys the renderer
    // before this member is released.
    SurfaceHandle surface;
    SDL_Renderer* renderer = nullptr;

    Canvas(int width, int height)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32)) {
        renderer = SDL_CreateSoftwareRenderer(surface.get());
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    ~Canvas() { SDL_DestroyRenderer(renderer); }
    // A copy would destroy the same renderer twice.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    SDL_Color pixel(int x, int y) const {
        // SDL may hold draw calls back in a batch, so they are flushed before the memory is read.
        SDL_RenderFlush(renderer);
        // Rows are `pitch` bytes apart, which may be more than width × 4. RGBA32 stores the bytes
        // as r, g, b, a on any byte order. Coordinates are not checked, so callers stay inside the
        // surface.
        const auto* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    int width() const { return surface->w; }
    int height() const { return surface->h; }
};

}  // namespace player::testing
