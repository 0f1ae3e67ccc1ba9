#pragma once

namespace engine {

/// Keeps the SDL_ttf library initialised while it exists.
///
/// SDL_ttf counts TTF_Init calls itself and shuts down only at the matching last TTF_Quit, so
/// every owner of fonts (each FontLibrary, the player's renderer) holds one TtfRuntime of its
/// own and no process-wide flag of ours is needed. TTF_Init needs no video device. Create and
/// destroy on the main thread; destroy it only after every font opened under it is closed
/// (member order takes care of that in FontLibrary).
class TtfRuntime {
public:
    TtfRuntime();
    ~TtfRuntime();
    TtfRuntime(const TtfRuntime&) = delete;
    TtfRuntime& operator=(const TtfRuntime&) = delete;

    /// False when TTF_Init failed (the reason is in error()); fonts then cannot be opened.
    bool ok() const { return ok_; }
    const char* error() const { return error_; }

private:
    bool ok_ = false;
    const char* error_ = "";
};

}  // namespace engine
