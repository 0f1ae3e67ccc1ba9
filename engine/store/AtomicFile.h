#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// Called by writeFileAtomically after the temporary file is written and synced, before the
/// rename. Returning false stops the write right there, leaving the disk as a process killed
/// at that moment would (the temporary file stays behind). For tests.
using BeforeRenameHook = std::function<bool()>;

struct AtomicWriteResult {
    bool ok = true;
    std::string error;  ///< what failed, with the system's reason; empty when ok
};

/// Replaces `file` by `contents` so that a crash at any moment leaves either the old or the
/// new file whole: writes `file` + ".tmp" beside it, syncs it, renames it over `file` and
/// syncs the directory. Creates missing parent directories. A temporary file left by an
/// earlier interrupted write is overwritten. Never throws.
AtomicWriteResult writeFileAtomically(const std::filesystem::path& file, std::string_view contents,
                                      const BeforeRenameHook& beforeRename = {});

/// The temporary file that writeFileAtomically uses for `file`.
std::filesystem::path temporaryFileFor(const std::filesystem::path& file);

}  // namespace engine
