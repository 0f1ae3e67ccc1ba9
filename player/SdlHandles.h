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

/// Frees what SDL keeps for the calling thread (the text of its last error) when the scope
/// ends. SDL does so by itself only for threads it started: a thread of ours that calls SDL
/// holds one of these for its whole run.
class SdlThreadScope {
public:
    SdlThreadScope() = default;
    ~SdlThreadScope() { SDL_TLSCleanup(); }
    SdlThreadScope(const SdlThreadScope&) = delete;
    SdlThreadScope& operator=(const SdlThreadScope&) = delete;
};

}  // namespace player
