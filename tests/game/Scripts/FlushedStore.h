#pragma once

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace gametest {

/// The preference store as the next run would load it from its file: only what has been
/// flushed. Read it right after making it; it does not follow later flushes.
struct FlushedStore {
    explicit FlushedStore(const engine::KeyValueStore& live) : store(live.file(), log) {}

    engine::Log log;
    engine::KeyValueStore store;
};

}  // namespace gametest
