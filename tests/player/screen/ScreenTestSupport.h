/*
 * Gives the screen tests their files: a temporary directory that lives as long as its object,
 * whole-file reading and writing, and a picture decoder for checking single pixels. Failures show
 * in different ways: the directory throws, a picture reports them through ok(), and reading gives
 * an empty string.
 */
#pragma once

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

namespace player::testing {

/// A directory of its own under the system's temporary directory, removed at the end.
class TempDirectory {
public:
    TempDirectory() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "phonestory-screen-XXXXXX").string();
        // mkdtemp writes the unique name over the X's in place, so it needs this writable string,
        // which afterwards holds the real path.
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary directory");
        }
        path_ = pattern;
    }
    ~TempDirectory() {
        std::error_code ec;
        // The error_code overload reports a failed removal without throwing, which a destructor
        // must not do.
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would remove the same directory a second time, while the other object still uses it.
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
            // RGBA32 means the bytes lie in memory as R, G, B, A on any byte order, which pixel()
            // relies on.
            surface_.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
        }
    }
    bool ok() const { return surface_ != nullptr; }
    int width() const { return surface_ ? surface_->w : 0; }
    int height() const { return surface_ ? surface_->h : 0; }
    // Needs ok() and coordinates inside the picture; neither is checked. Rows are `pitch` bytes
    // apart, which may exceed width × 4: with a pitch of 1080, pixel (2, 1) starts at byte 1088.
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
    // Replaces any earlier content. The temporary stream closes at the end of the statement, so
    // the text is written out before the function returns.
    std::ofstream(file, std::ios::binary) << text;
}

}  // namespace player::testing
