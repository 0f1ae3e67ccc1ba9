/*
 * Logs an exception that escaped a listener, with the target's path when there is one.
 */
#include "engine/ui/UIEvent.h"

#include "engine/core/Engine.h"
#include "engine/ui/ErrorText.h"

namespace engine::ui::detail {

void reportListenerError(std::exception_ptr error, const SceneObject* target) {
    Engine* engine = Engine::current();
    if (engine == nullptr) {
        // Without a running engine there is no log, so the error goes on to the caller.
        std::rethrow_exception(error);
    }
    const std::string context = target != nullptr ? target->path() : std::string();
    engine->log().error(describeError(error) + " in a UI event listener" +
                            (context.empty() ? "" : " on '" + context + "'"),
                        context);
}

}  // namespace engine::ui::detail
