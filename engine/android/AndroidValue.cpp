/*
 * Implements the values that cross the bridge: the shared action of a Runnable, and the kind of a
 * Value with its Java spelling.
 */
#include "engine/android/AndroidValue.h"

#include <utility>

namespace engine::android {

// An empty function leaves action_ null instead of wrapping it, so operator bool reports Java's
// null.
Runnable::Runnable(std::function<void()> action)
    : action_(action ? std::make_shared<const std::function<void()>>(std::move(action)) : nullptr) {
}

void Runnable::run() const {
    if (action_) {
        (*action_)();
    }
}

ValueKind kindOf(const Value& value) {
    // The cases are positions in the Value variant; reordering its alternatives means renumbering
    // them here.
    switch (value.index()) {
        case 1:
            return ValueKind::Int;
        case 2:
            return ValueKind::Bool;
        case 3:
            return ValueKind::Object;
        case 4:
            return ValueKind::Runnable;
        default:
            return ValueKind::Void;
    }
}

std::string_view toString(ValueKind kind) {
    switch (kind) {
        case ValueKind::Void:
            return "void";
        case ValueKind::Int:
            return "int";
        case ValueKind::Bool:
            return "boolean";
        case ValueKind::Object:
            return "Object";
        case ValueKind::Runnable:
            return "Runnable";
    }
    return "?";
}

}  // namespace engine::android
