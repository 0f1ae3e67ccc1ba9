#pragma once

#include <functional>

#include "engine/core/Signal.h"

namespace engine {
class Engine;
}

namespace engine::ui {

class Graphic;

/// The engine-wide notice that a label's text changed: labels (plain and rich) raise it with
/// themselves when their text is set to a different text, inside the setting call. Listeners
/// run in the order they connected; an exception that escapes one is logged as an error and
/// the next one runs. Reach it with `TextChangeNotifier::of(engine)`.
class TextChangeNotifier {
public:
    explicit TextChangeNotifier(Engine& engine);
    static TextChangeNotifier& of(Engine& engine);

    /// Listens until the connection is dropped or disconnected.
    [[nodiscard]] Connection connect(std::function<void(Graphic& label)> listener);
    /// Raised by labels; `label` is the one whose text changed.
    void notify(Graphic& label) { changed_.emit(label); }
    std::size_t listenerCount() const { return changed_.listenerCount(); }

private:
    Signal<Graphic&> changed_;
};

}  // namespace engine::ui
