#include "engine/runtime/Runtime.h"

#include <system_error>

#include "engine/android/Bridge.h"
#include "engine/culture/CultureContext.h"
#include "engine/dialogue/SaveSystem.h"
#include "engine/store/KeyValueStore.h"

namespace engine {

namespace {
/// Keeps the frame hooks of the services connected for the engine's lifetime.
struct RuntimeHooks {
    Connection audioUpdate;
};
}  // namespace

void installRuntime(Engine& engine, RuntimeSettings settings) {
    std::error_code ec;
    std::filesystem::create_directories(settings.dataDirectory, ec);
    auto& store = engine.emplaceService<KeyValueStore>(
        settings.dataDirectory / KeyValueStore::DefaultFileName, engine.log());
    SaveSystem::install(engine, store);

    auto clock =
        settings.localClock ? std::move(settings.localClock) : std::make_unique<SystemLocalClock>();
    engine.emplaceService<CultureContext>(settings.culture.value_or(Culture::fromEnvironment()),
                                          std::move(clock));

    auto& audio = engine.emplaceService<AudioSystem>(engine.log(), std::move(settings.audio));
    audio.update(engine.time().unscaledTime);
    auto& hooks = engine.emplaceService<RuntimeHooks>();
    hooks.audioUpdate = engine.onPhase(
        FramePhase::Input, [&engine, &audio] { audio.update(engine.time().unscaledTime); });

    // The device is added after the bridge so that it goes first: its destructor stops the
    // UI thread, whose runnables may still be using the bridge.
    auto device = std::make_unique<android::Device>(std::move(settings.android));
    engine.emplaceService<android::Bridge>(*device);
    engine.addService(std::move(device));
}

}  // namespace engine
