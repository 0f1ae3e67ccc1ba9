#pragma once

#include <functional>

namespace engine {

/// The system calls of the store's file access, in the order a load and a flush make them.
enum class FileStep {
    Open,           ///< opening the file to read it
    Read,           ///< reading its bytes
    Create,         ///< creating the temporary file of a flush
    Write,          ///< writing the temporary file
    Sync,           ///< syncing it
    Close,          ///< closing it
    Rename,         ///< renaming it over the file
    SyncDirectory,  ///< syncing the directory after the rename
};

/// For tests: asked before each step; 0 lets the step run, an errno value makes the step fail
/// with it as the system call would (a failed write has already written part of its bytes).
/// A full disk or a failing drive is then a line of a test instead of a machine's state.
using FileFaultHook = std::function<int(FileStep)>;

}  // namespace engine
