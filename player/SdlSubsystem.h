#pragma once

#include <cstdint>
#include <string>

namespace player {

/// Holds SDL subsystems (SDL_INIT_VIDEO, SDL_INIT_AUDIO ...) started while it exists. SDL counts
/// the users of each subsystem and stops it at the last release, so several holders may
/// overlap. Main thread only.
class SdlSubsystem {
public:
    explicit SdlSubsystem(std::uint32_t flags);
    ~SdlSubsystem();
    SdlSubsystem(const SdlSubsystem&) = delete;
    SdlSubsystem& operator=(const SdlSubsystem&) = delete;

    /// False when SDL could not start them; error() says why.
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

private:
    std::uint32_t flags_;
    bool ok_ = false;
    std::string error_;
};

}  // namespace player
