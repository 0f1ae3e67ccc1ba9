#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/store/FileFaults.h"

namespace engine {

/// Called by writeFileAtomically after the temporary file is written and synced, before the
/// rename. Returning false stops the write right there, leaving the disk as a process killed
/// at that moment would (the temporary file stays behind). For tests.
using BeforeRenameHook = std::function<bool()>;

/// For tests: a kill before the rename, and failing system calls (FileFaults.h).
struct AtomicWriteHooks {
    BeforeRenameHook beforeRename;
    FileFaultHook faults;
};

struct AtomicWriteResult {
    bool ok = true;
    std::string error;  ///< what failed, with the system's reason; empty when ok
};

/// Replaces `file` by `contents` so that a crash at any moment leaves either the old or the
/// new file whole: writes a new temporary file beside it (temporaryFilePrefix(file) and a
/// random suffix, created exclusively and without following links, so nothing already at
/// that path is written through), syncs it, renames it over `file` and syncs the directory.
/// Creates missing parent directories. A write that fails removes its temporary file; only
/// a process killed meanwhile leaves one (removeLeftoverTemporaryFiles). Never throws.
AtomicWriteResult writeFileAtomically(const std::filesystem::path& file, std::string_view contents,
                                      const AtomicWriteHooks& hooks = {});

/// The start of the names of the temporary files that writeFileAtomically uses for `file`:
/// `file` + ".tmp-".
std::filesystem::path temporaryFilePrefix(const std::filesystem::path& file);

/// Removes the temporary files that writes of `file` killed before their rename left beside
/// it (and the fixed-name `file` + ".tmp" of older versions). Links among them are removed,
/// never followed; directories are left alone. Gives how many were removed.
int removeLeftoverTemporaryFiles(const std::filesystem::path& file);

}  // namespace engine
