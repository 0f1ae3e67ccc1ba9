#include "engine/ui/TextChangeNotifier.h"

#include "engine/core/Engine.h"
#include "engine/ui/ErrorText.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

TextChangeNotifier::TextChangeNotifier(Engine& /*engine*/) {}

TextChangeNotifier& TextChangeNotifier::of(Engine& engine) {
    return engine.service<TextChangeNotifier>();
}

Connection TextChangeNotifier::connect(std::function<void(Graphic& label)> listener) {
    // No exception may reach the signal: it would leave the signal's emit unfinished.
    return changed_.connect([listener = std::move(listener)](Graphic& label) {
        try {
            listener(label);
        } catch (...) {
            detail::reportListenerError(std::current_exception(), &label.object());
        }
    });
}

}  // namespace engine::ui
