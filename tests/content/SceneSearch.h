#pragma once

#include <string_view>

#include "engine/core/SceneObject.h"

namespace contenttest {

/// The first object named `name` at or below `from`, depth first in sibling order, inactive
/// ones included; null when there is none.
inline engine::SceneObject* findBelow(engine::SceneObject& from, std::string_view name) {
    if (from.name() == name) {
        return &from;
    }
    for (std::size_t i = 0; i < from.childCount(); ++i) {
        if (engine::SceneObject* found = findBelow(from.child(i), name)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace contenttest
