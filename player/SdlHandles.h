#pragma once

#include <memory>

#include <SDL2/SDL.h>

namespace player {

/// Owning handles of SDL objects, freed with SDL's own functions.
struct DestroyTexture {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
struct FreeSurface {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using TextureHandle = std::unique_ptr<SDL_Texture, DestroyTexture>;
using SurfaceHandle = std::unique_ptr<SDL_Surface, FreeSurface>;

}  // namespace player
