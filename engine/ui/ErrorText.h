#pragma once

#include <exception>
#include <string>

namespace engine {
class SceneObject;
}

namespace engine::ui::detail {

/// Writes an exception that escaped a UI listener to the running engine's log as an error
/// (context: the listener's target, when it has one). Without a running engine it rethrows.
void reportListenerError(std::exception_ptr error, const SceneObject* target);

}  // namespace engine::ui::detail
