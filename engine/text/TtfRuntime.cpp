/*
 * Pairs one successful TTF_Init with one TTF_Quit, and keeps the error text otherwise.
 */
#include "engine/text/TtfRuntime.h"

#include <SDL2/SDL_ttf.h>

namespace engine {

TtfRuntime::TtfRuntime() {
    ok_ = TTF_Init() == 0;
    if (!ok_) {
        error_ = TTF_GetError();
    }
}

TtfRuntime::~TtfRuntime() {
    if (ok_) {
        TTF_Quit();
    }
}

}  // namespace engine
