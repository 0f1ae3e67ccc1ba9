/*
 * Clears stored settings and progress at one press, then brings the running scene in line with the
 * emptied store. The store is cleared first because the settings screen, enabled again later,
 * reads its controls from it.
 */
#include "Scripts/ResetGameState.h"

#include "engine/core/Engine.h"
#include "engine/dialogue/SaveSystem.h"
#include "engine/store/KeyValueStore.h"

bool ResetGameState::isWebGL() const {
    return engine().application().platform() == engine::RuntimePlatform::WebPlayer;
}

bool ResetGameState::isAndroid() const {
    return engine().application().platform() == engine::RuntimePlatform::Android;
}

void ResetGameState::resetGameButton() {
    auto& store = engine().service<engine::KeyValueStore>();
    store.deleteAll();
    store.flush();

    engine::SaveSystem::instance().resetGameState();

    // Android and the web player have no window mode to choose; the settings screen hides
    // its full-screen control there.
    if (!isWebGL() && !isAndroid() && fullscreenToggle) {
        fullscreenToggle->setIsOn(false);
        // Set directly as well, because a toggle that is already off raises no change event to do
        // it.
        engine().application().setFullScreenMode(engine::FullScreenMode::Windowed);
    }

    setting->setActive(false);
    setting->setActive(true);

    if (auto picture = defaultWallpaper()) {
        background->sprite = std::move(picture);
    }
}

std::shared_ptr<const engine::ui::Sprite> ResetGameState::defaultWallpaper() {
    const std::string& scene = engine().activeScene().name();
    // A matching scene whose picture is not set fails the later name tests too and ends at null.
    if (scene == "Marrowgate Scene" && marrowgate) {
        return marrowgate;
    }
    if (scene == "Thornlea Scene" && thornlea) {
        return thornlea;
    }
    if (scene == "Ashgrove Room" && room) {
        return room;
    }
    return nullptr;
}
