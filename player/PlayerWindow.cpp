/*
 * Opens an SDL window with a 2D renderer, sizes it to a phone's proportions, switches its screen
 * modes and puts drawn frames on the screen. The constructor starts SDL's video, then creates the
 * window, then the renderer, and throws if one of these fails, so the other methods use both
 * handles without checking them. Which renderer SDL really gave is noted once and decides how
 * present() works. Later failures are not thrown: applyMode() and saveScreenshot() return an error
 * text, setVSync() a bool, and refreshRate() a fallback.
 */
#include "player/PlayerWindow.h"

#include "player/SdlHandles.h"

#include <SDL2/SDL_image.h>
#include <algorithm>
#include <cmath>

#include <fmt/core.h>

namespace player {

namespace {
constexpr int MaxDefaultHeight = 960;

}  // namespace

WindowSize defaultPortraitSize(WindowSize usableArea) {
    // The height leads: a usable area of 1920 × 1040 gives min(960, 936) = 936, and a width of
    // 526.5 that rounds to 527.
    int height = std::min(MaxDefaultHeight, usableArea.height * 9 / 10);
    int width = static_cast<int>(std::lround(height * 9.0 / 16.0));
    // On a narrow area the width leads instead: 500 × 1000 first gives 506 × 900, but 506 exceeds
    // 450, so the result is 450 × 800.
    if (width > usableArea.width * 9 / 10) {
        width = usableArea.width * 9 / 10;
        height = static_cast<int>(std::lround(width * 16.0 / 9.0));
    }
    // An empty area ends here too, so this minimum can be larger than the area itself.
    if (height < 160) {
        return {90, 160};
    }
    return {width, height};
}

SDL_Rect phoneViewport(WindowSize output) {
    if (output.width <= 0 || output.height <= 0) {
        return {0, 0, 0, 0};
    }
    // Width over height against the phone's: the narrower side decides the scale.
    const long long wide = static_cast<long long>(output.width) * PhoneScreen.height;
    // Cross-multiplying compares the proportions without division. For 1080 × 2400, 1036800 is
    // less than 1296000, so the full width is kept, the height becomes 1920, and 240 pixels stay
    // free above and below.
    const long long tall = static_cast<long long>(output.height) * PhoneScreen.width;
    int width = output.width;
    int height = output.height;
    if (wide > tall) {
        width = static_cast<int>(std::lround(static_cast<double>(output.height) *
                                             PhoneScreen.width / PhoneScreen.height));
    } else if (wide < tall) {
        height = static_cast<int>(std::lround(static_cast<double>(output.width) *
                                              PhoneScreen.height / PhoneScreen.width));
    }
    width = std::max(1, width);
    height = std::max(1, height);
    return {(output.width - width) / 2, (output.height - height) / 2, width, height};
}

PlayerWindow::PlayerWindow(const WindowSettings& settings)
    : video_(SDL_INIT_VIDEO | SDL_INIT_EVENTS) {
    if (!video_.ok()) {
        throw WindowError(fmt::format("cannot start SDL's video: {}", video_.error()));
    }
    WindowSize size;
    if (settings.size) {
        size = *settings.size;
    } else {
        SDL_Rect usable{0, 0, 1280, 1024};
        // The result is not checked: when SDL writes nothing, the preset 1280 × 1024 stands and
        // leads to a window of 518 × 921.
        SDL_GetDisplayUsableBounds(0, &usable);
        size = defaultPortraitSize({usable.w, usable.h});
    }
    if (settings.renderer == RendererChoice::Software) {
        // Otherwise SDL backs the window's surface with an OpenGL texture where it can, which
        // costs tens of milliseconds at start and more at each present than it saves.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    std::uint32_t flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    window_.reset(SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, size.width, size.height, flags));
    if (!window_) {
        throw WindowError(fmt::format("cannot open the window: {}", SDL_GetError()));
    }
    if (settings.renderer == RendererChoice::Software) {
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    } else {
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
        if (!renderer_) {
            renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
        }
    }
    if (!renderer_) {
        throw WindowError(fmt::format("cannot make a 2D renderer: {}", SDL_GetError()));
    }
    SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
    // Asked of the renderer itself, not taken from the settings: the hardware choice may have
    // fallen back to software, and present() must then go through the window's surface.
    software_ = rendererName() == "software";
}

PlayerWindow::~PlayerWindow() = default;

std::uint32_t PlayerWindow::id() const {
    return SDL_GetWindowID(window_.get());
}

std::string PlayerWindow::rendererName() const {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_.get(), &info);
    return info.name != nullptr ? info.name : "";
}

WindowSize PlayerWindow::size() const {
    WindowSize s;
    SDL_GetWindowSize(window_.get(), &s.width, &s.height);
    return s;
}

WindowSize PlayerWindow::outputSize() const {
    WindowSize s;
    SDL_GetRendererOutputSize(renderer_.get(), &s.width, &s.height);
    return s;
}

std::string PlayerWindow::applyMode(engine::FullScreenMode mode) {
    using engine::FullScreenMode;
    std::uint32_t fullScreen = 0;
    if (mode == FullScreenMode::ExclusiveFullScreen) {
        fullScreen = SDL_WINDOW_FULLSCREEN;
    } else if (mode == FullScreenMode::FullScreenWindow) {
        fullScreen = SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    // Full screen is set or left first, since maximising and restoring act on an ordinary window.
    // A failure returns before mode_ changes, so mode() keeps reporting the last mode that was
    // applied.
    if (SDL_SetWindowFullscreen(window_.get(), fullScreen) != 0) {
        return SDL_GetError();
    }
    if (mode == FullScreenMode::MaximizedWindow) {
        SDL_MaximizeWindow(window_.get());
    } else if (mode == FullScreenMode::Windowed &&
               (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_MAXIMIZED) != 0) {
        SDL_RestoreWindow(window_.get());
    }
    mode_ = mode;
    return {};
}

bool PlayerWindow::setVSync(bool on) {
    // A refused change counts as sync being off, so a request to turn it off still succeeds.
    if (SDL_RenderSetVSync(renderer_.get(), on ? 1 : 0) != 0) {
        vSync_ = false;
        return !on;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_.get(), &info);
    vSync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    return vSync_ == on;
}

int PlayerWindow::refreshRate() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_.get());
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        return mode.refresh_rate;
    }
    return 60;
}

std::string PlayerWindow::saveScreenshot(const std::filesystem::path& file) const {
    const WindowSize out = outputSize();
    SurfaceHandle surface(
        SDL_CreateRGBSurfaceWithFormat(0, out.width, out.height, 24, SDL_PIXELFORMAT_RGB24));
    if (!surface) {
        return SDL_GetError();
    }
    // Reads the current render target, so it belongs before present(), after which a back buffer's
    // content is undefined.
    if (SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGB24, surface->pixels,
                             surface->pitch) != 0) {
        return SDL_GetError();
    }
    if (IMG_SavePNG(surface.get(), file.string().c_str()) != 0) {
        return IMG_GetError();
    }
    return {};
}

void PlayerWindow::present(const std::vector<SDL_Rect>& changed) {
    if (changed.empty()) {
        return;
    }
    if (!software_) {
        SDL_RenderPresent(renderer_.get());
        return;
    }
    // What SDL_RenderPresent does for the software renderer, limited to what changed.
    SDL_RenderFlush(renderer_.get());
    SDL_UpdateWindowSurfaceRects(window_.get(), changed.data(), static_cast<int>(changed.size()));
}

}  // namespace player
