#include "engine/core/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <fmt/core.h>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {

void Application::setFullScreenMode(FullScreenMode mode) {
    mode_ = mode;
    fullScreen_ = mode != FullScreenMode::Windowed;
}

void Application::setFullScreen(bool on) {
    fullScreen_ = on;
    if (!on) {
        mode_ = FullScreenMode::Windowed;
    } else if (mode_ == FullScreenMode::Windowed) {
        mode_ = FullScreenMode::FullScreenWindow;
    }
}

namespace {
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != prefix[i]) {
            return false;
        }
    }
    return true;
}
}  // namespace

bool Application::openURL(std::string_view url) {
    const bool web =
        startsWithIgnoringCase(url, "http://") || startsWithIgnoringCase(url, "https://");
    // Control characters never belong in an address and could confuse the browser's parser.
    bool clean = true;
    for (unsigned char c : url) {
        clean = clean && c >= 0x20 && c != 0x7f;
    }
    if (!web || !clean) {
        log_.warning(
            fmt::format("refused to open '{}': only http and https addresses are opened", url),
            "Application");
        return false;
    }
    openedUrls_.emplace_back(url);
    if (urlOpener_) {
        urlOpener_(openedUrls_.back());
    }
    return true;
}

bool openInSystemBrowser(const std::string& url) {
    // posix_spawnp with an argument vector: the address is one argument, never shell text.
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        return false;
    }
    // xdg-open hands the address to the browser and returns at once; reap it.
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace engine
