#pragma once

#include "engine/core/Engine.h"

namespace engine::ui {

/// The engine's service of type T, made on first use with `T(engine)`. The UI services
/// (canvases, pointer events, keyboard, text changes, resources) are reached this way, so a
/// scene or a test never has to install them in a particular order; each lives as long as
/// the engine run.
template <class T>
T& serviceOf(Engine& engine) {
    if (T* existing = engine.findService<T>()) {
        return *existing;
    }
    return engine.emplaceService<T>(engine);
}

}  // namespace engine::ui
