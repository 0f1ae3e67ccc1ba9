/*
 * Handles the sample scene's input: the buttons and Space both go through show, which paints the
 * swatch, counts the tap, stores the count and refreshes the label.
 */
#include "content/sample/SampleController.h"

#include "engine/core/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Keyboard.h"

namespace content {

namespace ui = engine::ui;

// Accepts negative indices too: -1 % 3 is -1 in C++, and adding 3 gives 2, blue.
ui::Color SampleController::colour(int index) {
    static constexpr ui::Color colours[] = {
        {0.85f, 0.20f, 0.20f, 1.0f},
        {0.20f, 0.70f, 0.30f, 1.0f},
        {0.20f, 0.40f, 0.90f, 1.0f},
    };
    return colours[((index % 3) + 3) % 3];
}

void SampleController::onStart() {
    if (auto* store = engine().findService<engine::KeyValueStore>()) {
        taps_ = store->getInt(TapsKey, 0);
    }
    showCount();
}

void SampleController::onUpdate() {
    const ui::Keyboard& keys = ui::Keyboard::of(engine());
    if (keys.wasPressed(ui::Key::Space)) {
        // shown_ starts at -1, so the first press shows 0, red; after blue, 3 % 3 wraps to red.
        show(shown_ + 1);
    }
    if (keys.wasPressed(ui::Key::Escape)) {
        engine().application().quit();
    }
}

void SampleController::show(int index) {
    shown_ = index % 3;
    swatch->color = colour(shown_);
    ++taps_;
    if (auto* store = engine().findService<engine::KeyValueStore>()) {
        store->setInt(TapsKey, taps_);
    }
    showCount();
}

void SampleController::showCount() {
    counter->setText("Taps: " + std::to_string(taps_));
}

}  // namespace content
