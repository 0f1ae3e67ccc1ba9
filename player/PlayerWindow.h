#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "engine/core/Application.h"
#include "player/PlayerOptions.h"
#include "player/SdlSubsystem.h"

namespace player {

/// The window could not be opened (no display, no renderer); the message says why.
class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// How the window opens.
struct WindowSettings {
    std::string title = "phonestory";
    /// Inner size in screen pixels; absent: defaultPortraitSize() of the display.
    std::optional<WindowSize> size;
    RendererChoice renderer = RendererChoice::Software;
    /// Show the window (tests and benchmarks may keep it hidden).
    bool visible = true;
};

/// A phone's portrait proportions (9:16) fitted to a display's usable area: at most 960 pixels
/// high and nine tenths of the usable height, never smaller than 90 × 160.
WindowSize defaultPortraitSize(WindowSize usableArea);

/// The phone's screen, in the proportions of its 540 × 960 canvas.
inline constexpr WindowSize PhoneScreen{540, 960};

/// Where the phone's portrait screen lies on an output of `output` pixels: the largest
/// rectangle of the phone's proportions that fits, centred (the rest of the output stays dark).
SDL_Rect phoneViewport(WindowSize output);

/// The player's SDL window and its 2D renderer. Resizable; the content keeps its layout
/// through the canvas scaler, which reads outputSize().
///
/// Holds SDL's video subsystem while it exists (SDL counts the users). Main thread only.
class PlayerWindow {
public:
    /// Opens the window. Throws WindowError when SDL's video, the window or the renderer cannot
    /// be had.
    explicit PlayerWindow(const WindowSettings& settings);
    ~PlayerWindow();
    PlayerWindow(const PlayerWindow&) = delete;
    PlayerWindow& operator=(const PlayerWindow&) = delete;

    SDL_Window* sdlWindow() const { return window_.get(); }
    SDL_Renderer* renderer() const { return renderer_.get(); }
    std::uint32_t id() const;
    /// The renderer's name ("software", "opengl", ...).
    std::string rendererName() const;

    /// The window's size in screen coordinates (what mouse events report).
    WindowSize size() const;
    /// The size of what the renderer draws, in pixels (larger than size() on high-density
    /// screens).
    WindowSize outputSize() const;

    /// Switches the window to one of the engine's window modes: exclusive full screen, a
    /// full-screen window at the desktop's resolution, maximised, or windowed at its size.
    /// Logs nothing; gives SDL's error text on failure, empty on success.
    std::string applyMode(engine::FullScreenMode mode);
    engine::FullScreenMode mode() const { return mode_; }

    /// Turns the renderer's vertical sync on or off. False when the renderer cannot sync
    /// (the software renderer presents at once).
    bool setVSync(bool on);
    bool vSyncActive() const { return vSync_; }
    /// The display's refresh rate in Hz, 60 when SDL does not know it.
    int refreshRate() const;

    /// Saves the output's pixels as drawn so far as a 24-bit PNG. Gives SDL's error text on
    /// failure, empty on success.
    std::string saveScreenshot(const std::filesystem::path& file) const;
    /// Shows what was drawn. With the software renderer only `changed` (output pixels) is
    /// sent to the screen, as the window keeps its pixels; other renderers show the whole
    /// output. Nothing is shown when `changed` is empty.
    void present(const std::vector<SDL_Rect>& changed);
    /// Whether the output keeps its pixels from one present to the next (the software
    /// renderer's window surface does; other renderers' back buffers do not).
    bool retainsPixels() const { return software_; }

private:
    struct DestroyWindow {
        void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
    };
    struct DestroyRenderer {
        void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    };

    SdlSubsystem video_;  // first in, last out
    std::unique_ptr<SDL_Window, DestroyWindow> window_;
    std::unique_ptr<SDL_Renderer, DestroyRenderer> renderer_;
    engine::FullScreenMode mode_ = engine::FullScreenMode::Windowed;
    bool vSync_ = false;
    bool software_ = true;
};

}  // namespace player
