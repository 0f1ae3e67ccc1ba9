/*
 * Lets a test run the player as a child process and look at what it leaves behind. A test makes a
 * scratch directory, writes its input there, calls runPlayer, which blocks until the child ends,
 * and then reads the log or the pictures back. The directory goes away with its object, so files
 * must be read or copied out before that.
 */
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include "player/SdlHandles.h"

extern char** environ;

namespace player::testing {

/// A directory of its own under the system's temporary directory, removed at the end.
class TempDirectory {
public:
    TempDirectory() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "phonestory-screen-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary directory");
        }
        // mkdtemp has replaced the six X characters in the buffer by now, so this is the real
        // name.
        path_ = pattern;
    }
    ~TempDirectory() {
        std::error_code ec;
        // The error_code overload reports a failed removal without throwing, which matters in a
        // destructor.
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would remove the directory while the other object still uses it.
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const char* name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

/// A PNG read back into RGBA pixels.
class Picture {
public:
    explicit Picture(const std::filesystem::path& file) {
        SurfaceHandle loaded(IMG_Load(file.string().c_str()));
        if (loaded) {
            // RGBA32 means bytes in the order R, G, B, A on either endianness, which pixel()
            // relies on.
            surface_.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
        }
    }
    bool ok() const { return surface_ != nullptr; }
    int width() const { return surface_ ? surface_->w : 0; }
    int height() const { return surface_ ? surface_->h : 0; }
    // Needs ok() and a point inside the picture. Rows are pitch bytes apart, which can exceed 4 *
    // width: (4, 20) starts at 20 * pitch + 16.
    SDL_Color pixel(int x, int y) const {
        const auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }

private:
    SurfaceHandle surface_;
};

inline std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

/// Runs the player with `args` and gives its exit code (-1 when it did not exit normally).
/// Its standard error goes to `errors` when one is given.
inline int runPlayer(std::vector<std::string> args, const std::filesystem::path& errors = {}) {
    const char* program = PHONESTORY_PLAYER_PROGRAM;
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    // argv points into the strings of args, so args must stay unchanged until the spawn.
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!errors.empty()) {
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    }
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << program;
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // An exit with status 3 gives 3; death by a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace player::testing
