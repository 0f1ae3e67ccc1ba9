/*
 * Turns an exception that escaped a UI listener into an error entry in the current engine's log;
 * with no engine there is no log, so the exception goes on to the caller.
 */
#include "engine/ui/ErrorText.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace engine::ui::detail {

void reportListenerError(std::exception_ptr error, const SceneObject* target) {
    Engine* engine = Engine::current();
    if (engine == nullptr) {
        std::rethrow_exception(error);
    }
    // A null target leaves the path empty, which drops the " on '...'" part.
    const std::string context = target != nullptr ? target->path() : std::string();
    engine->log().error(engine::describeError(error) + " in a UI listener" +
                            (context.empty() ? "" : " on '" + context + "'"),
                        context);
}

}  // namespace engine::ui::detail
