#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/UIEvent.h"

/// Adds to `event` a code-added listener that calls `method` on `component` for as long as
/// the component exists; once it is destroyed the listener does nothing. Like every
/// code-added listener it is not copied with its control and runs after the scene-bound ones.
template <class C, class... Args>
void addComponentListener(engine::ui::UIEvent<Args...>& event, C& component,
                          void (C::*method)(Args...)) {
    engine::Ref<C> self(component);
    event.addListener([self, method](Args... args) {
        if (C* target = self.get()) {
            (target->*method)(args...);
        }
    });
}
