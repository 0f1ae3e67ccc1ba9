#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine::testing_support {

/// A fresh directory under the system's temporary directory, removed with everything in it
/// when the object goes.
class TempDirectory {
public:
    TempDirectory();
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    /// Names of the files directly inside, sorted.
    std::vector<std::string> fileNames() const;

private:
    std::filesystem::path path_;
};

std::string readFile(const std::filesystem::path& file);
void writeFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace engine::testing_support
