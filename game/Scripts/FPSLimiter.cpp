/*
 * Funnels startup and reset through SetTargetFPS, so the applied cap and the stored one agree.
 */
#include "Scripts/FPSLimiter.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/store/KeyValueStore.h"

void FPSLimiter::onCreate() {
    engine().application().setVSyncCount(0);
    // A stored value outside the range is corrected here: 500 is applied and written back as 240.
    SetTargetFPS(GetCurrentFPS());
}

void FPSLimiter::SetTargetFPS(int fps) {
    fps = std::clamp(fps, MinFPS, MaxFPS);
    engine().application().setTargetFrameRate(fps);
    auto& store = engine().service<engine::KeyValueStore>();
    store.setInt(FPS_PREF_KEY, fps);
    store.flush();
    log().info("FPS limit set to: " + std::to_string(fps), describe());
}

int FPSLimiter::GetCurrentFPS() const {
    const auto& store = engine().service<engine::KeyValueStore>();
    return store.hasKey(FPS_PREF_KEY) ? store.getInt(FPS_PREF_KEY, defaultFPS) : defaultFPS;
}

void FPSLimiter::ResetToDefault() {
    // The key exists again after the next call, which stores the clamped default.
    engine().service<engine::KeyValueStore>().deleteKey(FPS_PREF_KEY);
    SetTargetFPS(defaultFPS);
    log().info("FPS reset to default: " + std::to_string(defaultFPS), describe());
}
