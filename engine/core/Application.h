#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log;

enum class RuntimePlatform { Desktop, Android, WebPlayer };

/// Window modes in the engine's numbering.
enum class FullScreenMode : int {
    ExclusiveFullScreen = 0,
    FullScreenWindow = 1,
    MaximizedWindow = 2,
    Windowed = 3,
};

/// What the game may ask of the application and the screen: the running platform, the
/// frame-rate cap, vertical sync, the window mode, opening a web page, quitting.
/// The host (the player, or a test) reads the requested values and applies them.
class Application {
public:
    explicit Application(Log& log) : log_(log) {}

    RuntimePlatform platform() const { return platform_; }
    void setPlatform(RuntimePlatform p) { platform_ = p; }

    /// Frames per second to aim for; -1 means the platform's default.
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    /// 0: no vertical sync; n: wait for n vertical blanks per frame.
    int vSyncCount() const { return vSyncCount_; }
    void setVSyncCount(int n) { vSyncCount_ = n < 0 ? 0 : n; }

    FullScreenMode fullScreenMode() const { return mode_; }
    /// Also sets the full-screen flag: on for every mode but Windowed.
    void setFullScreenMode(FullScreenMode mode);
    bool fullScreen() const { return fullScreen_; }
    /// Off switches the mode to Windowed; on switches a windowed screen to FullScreenWindow.
    void setFullScreen(bool on);

    /// Screen size in pixels, as the host reports it.
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void setScreenSize(int w, int h) {
        screenWidth_ = w;
        screenHeight_ = h;
    }

    /// Opens a web page in the system browser. Only http:// and https:// addresses are
    /// passed on (the browser is started without a shell); anything else is refused with a
    /// logged warning and false.
    bool openURL(std::string_view url);
    /// Who opens accepted addresses. Headless engines only record them.
    void setUrlOpener(std::function<void(const std::string&)> opener) {
        urlOpener_ = std::move(opener);
    }
    /// Every address passed on, oldest first.
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }

    /// Asks the host to end the program after this frame.
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    bool focused() const { return focused_; }
    bool paused() const { return paused_; }

private:
    friend class Engine;
    Log& log_;
    RuntimePlatform platform_ = RuntimePlatform::Desktop;
    int targetFrameRate_ = -1;
    int vSyncCount_ = 0;
    FullScreenMode mode_ = FullScreenMode::Windowed;
    bool fullScreen_ = false;
    int screenWidth_ = 540;
    int screenHeight_ = 960;
    std::function<void(const std::string&)> urlOpener_;
    std::vector<std::string> openedUrls_;
    bool quitRequested_ = false;
    bool focused_ = true;
    bool paused_ = false;
};

/// Starts the desktop's browser on an http(s) address, without a shell. Returns false when
/// the browser could not be started.
bool openInSystemBrowser(const std::string& url);

}  // namespace engine
