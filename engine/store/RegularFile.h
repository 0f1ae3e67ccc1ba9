#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "engine/store/FileFaults.h"

namespace engine {

/// What reading a file gave.
struct FileReadResult {
    enum class Outcome {
        Read,     ///< `text` holds every byte of the file
        Missing,  ///< nothing is at the path (or a parent is not a directory)
        Refused,  ///< something is there but was not read: `error` says why
    };
    Outcome outcome = Outcome::Missing;
    std::string text;
    /// Why the file was refused, with the system's reason; empty otherwise.
    std::string error;
};

/// Whether a symbolic link at the path itself is followed.
enum class LinkPolicy { Follow, Refuse };

/// Reads a whole regular file of at most `maxBytes` bytes. Anything else is refused without
/// reading a byte of it: a FIFO (it would block), a device (/dev/zero never ends), a
/// directory, a file larger than `maxBytes`, a symbolic link under LinkPolicy::Refuse. An
/// error while reading (EIO, EACCES) refuses it too; reads interrupted by a signal are
/// retried. Never throws; never changes the file.
FileReadResult readRegularFile(const std::filesystem::path& path, std::size_t maxBytes,
                               LinkPolicy links, const FileFaultHook& faults = {});

}  // namespace engine
