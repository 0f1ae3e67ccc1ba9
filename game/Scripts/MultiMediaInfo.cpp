/*
 * Indexes direct children by name; try_emplace leaves entries already present untouched.
 */
#include "Scripts/MultiMediaInfo.h"

void MultiMediaInfo::populateDictionary() {
    for (std::size_t i = 0; i < object().childCount(); ++i) {
        engine::SceneObject& child = object().child(i);
        mDick.try_emplace(child.name(), child);
    }
}
