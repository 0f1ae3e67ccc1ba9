/*
 * Links the settings screen's controls to the preference store and to the running game. Enabling
 * the screen copies the stored values into the sliders and the current window mode into the
 * toggle. In the other direction, a change handler reads its control, applies the value to the
 * mixer, canvas, dialogue runtime or window, and stores and flushes it. LoadSettings applies the
 * stored settings again when a scene starts.
 */
#include "Scripts/SettingsMenu.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/core.h>

#include "Scripts/ComponentListener.h"
#include "Scripts/SettingsPrefs.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/dialogue/DialogueManager.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

bool SettingsMenu::IsAndroid() const {
    return engine().application().platform() == engine::RuntimePlatform::Android;
}

bool SettingsMenu::IsWebGL() const {
    return engine().application().platform() == engine::RuntimePlatform::WebPlayer;
}

void SettingsMenu::onStart() {
    // The listener is added at start, after the first enable has set the toggle, so that first
    // setting does not reach isFullscreen. Later enables happen with the listener in place.
    if (fullscreenToggle) {
        addComponentListener(fullscreenToggle->onValueChanged, *this, &SettingsMenu::isFullscreen);
    } else {
        log().warning("[SettingsMenu] no full-screen toggle is set", describe());
    }
    // The toggle is found by tag, not set in the scene. Without a tagged object the reference
    // stays empty and setTyperSpeed skips it.
    if (engine::SceneObject* tagged = engine().findWithTag("Superfast")) {
        superFastToggle =
            engine::Ref<engine::ui::Toggle>(tagged->getComponent<engine::ui::Toggle>());
    }
}

void SettingsMenu::onEnable() {
    if (IsAndroid() || IsWebGL()) {
        if (fullScreenHideForAndroid) {
            fullScreenHideForAndroid->setActive(false);
        } else {
            log().warning("[SettingsMenu] no full-screen option object is set to hide", describe());
        }
    }
    const auto& prefs = *SettingsPrefs::Instance();
    if (masterVolumeSlider) {
        masterVolumeSlider->setValue(prefs.masterVolume());
    }
    if (musicVolumeSlider) {
        musicVolumeSlider->setValue(prefs.musicVolume());
    }
    if (sfxVolumeSlider) {
        sfxVolumeSlider->setValue(prefs.sfxVolume());
    }
    // The canvas is checked as well because setScale does nothing without one. The fallbacks 0.5
    // here and 0.2 below match those in LoadSettings, so an untouched slider shows what the scene
    // start applied.
    if (canvas && uiSlider) {
        uiSlider->setValue(prefs.canvasScale(0.5f));
    }
    if (typeWriterSlider) {
        typeWriterSlider->setValue(prefs.characterSpeed(0.2f));
    }
    if (fullscreenToggle) {
        // Reads the window's actual mode, not the stored number; every mode other than windowed
        // shows as on.
        fullscreenToggle->setIsOn(engine().application().fullScreenMode() !=
                                  engine::FullScreenMode::Windowed);
    }
}

void SettingsMenu::MasterVolumeChanged() {
    setVolume(masterVolumeSlider, "MasterVolume");
}
void SettingsMenu::MusicVolumeChanged() {
    setVolume(musicVolumeSlider, "MusicVolume");
}
void SettingsMenu::SfxVolumeChanged() {
    setVolume(sfxVolumeSlider, "SfxVolume");
}
void SettingsMenu::UiScaleChanged() {
    setScale(uiSlider, "scale");
}
void SettingsMenu::charSpeedChanged() {
    setTyperSpeed(typeWriterSlider, "CharacterSpeed");
}

// The key serves both as the store key and as the mixer's parameter name, so the two must stay
// equal. The store receives the plain slider value and only the mixer receives decibels: a slider
// at 0.5 stores 0.5 and sets about -6 dB.
void SettingsMenu::setVolume(const engine::Ref<engine::ui::Slider>& slider, std::string_view key) {
    if (!slider) {
        return;
    }
    const float v = slider->value();
    auto& store = engine().service<engine::KeyValueStore>();
    store.setFloat(key, v);
    if (ourMixer != nullptr) {
        ourMixer->setFloat(key, linearToDecibel(v));
    } else {
        log().warning(fmt::format("[SettingsMenu] no mixer is set; '{}' is stored only", key),
                      describe());
    }
    log().info(fmt::format("[SettingsMenu] {} slider = {}", key, v), describe());
    store.flush();
}

// Without a slider or a canvas nothing is stored either.
void SettingsMenu::setScale(const engine::Ref<engine::ui::Slider>& slider, std::string_view key) {
    if (!slider || !canvas) {
        return;
    }
    const float v = slider->value();
    const float height = convertValuesForLerp(450.0f, 750.0f, v);
    auto& store = engine().service<engine::KeyValueStore>();
    // Stored before the scaler is looked up, so the choice is kept even when the canvas has no
    // scaler to apply it to. The clamp matches the one behind the height: 0.25 stores 0.25 and
    // gives 525.
    store.setFloat(key, std::clamp(v, 0.0f, 1.0f));
    store.flush();
    auto* scaler = canvas->object().getComponent<engine::ui::CanvasScaler>();
    if (scaler == nullptr) {
        log().warning("[SettingsMenu] the canvas has no scaler; the UI scale is stored only",
                      describe());
        return;
    }
    // Only the height carries the scale; the reference width is kept.
    scaler->referenceResolution = {scaler->referenceResolution.x, height};
}

void SettingsMenu::setTyperSpeed(const engine::Ref<engine::ui::Slider>& slider,
                                 std::string_view key) {
    if (!slider) {
        return;
    }
    const float v = slider->value();
    const auto& prefs = *SettingsPrefs::Instance();
    const float cps = convertValuesForLerp(prefs.minTypeWriterValue, prefs.maxTypeWriterValue, v);
    if (superFastToggle) {
        // Its listener, when it was on, sets the speeds from the old position; ours follow.
        superFastToggle->setIsOn(false);
    }
    // Unlike the scene start, which catches an exception, this asks for an instance that may be
    // null, so the speed is still stored below.
    if (auto* runtime = engine::DialogueManager::findInstance()) {
        runtime->displaySettings.subtitleCharsPerSecond = cps;
        runtime->displaySettings.playerSubtitleCharsPerSecond = cps;
    } else {
        log().warning("[SettingsMenu] no dialogue runtime; the text speed is stored only",
                      describe());
    }
    auto& store = engine().service<engine::KeyValueStore>();
    // Stores the slider position, not the characters per second. LoadSettings maps it through the
    // limits again, so changing the limits also changes the speed that an already stored position
    // gives.
    store.setFloat(key, v);
    store.flush();
}

// Also stores the choice for the next scene start. LoadSettings casts the stored number directly
// to the engine's window mode, so 1 and 3 must stay the engine's numbers for full-screen window
// and windowed.
void SettingsMenu::isFullscreen(bool isFullscreen) {
    auto& app = engine().application();
    int value = 3;
    if (isFullscreen) {
        // Any other mode, exclusive full screen included, is turned into a full-screen window; a
        // window already in that mode is left alone.
        if (app.fullScreenMode() != engine::FullScreenMode::FullScreenWindow) {
            app.setFullScreenMode(engine::FullScreenMode::FullScreenWindow);
        }
        log().info("Switched to FullScreen", describe());
        value = 1;
    } else {
        app.setFullScreenMode(engine::FullScreenMode::Windowed);
    }
    auto& store = engine().service<engine::KeyValueStore>();
    store.setInt("FullscreenMode", value);
    store.flush();
    // The main window's display, with the window mode in the engine's numbering.
    log().info(fmt::format("Current Fullscreen Mode: {}x{} px, mode {}", app.screenWidth(),
                           app.screenHeight(), static_cast<int>(app.fullScreenMode())),
               describe());
}

// The floor avoids the logarithm of zero and meets the curve exactly, since 0.0001 is -80 dB.
// There is no upper limit: 1 gives 0 dB and larger values give positive decibels, whereas
// LoadSettings::linearToDecibel stops at 0.
float SettingsMenu::linearToDecibel(float linear) {
    return linear <= 0.0001f ? -80.0f : 20.0f * std::log10(linear);
}

// The position is clamped first, so the result never leaves the range between the two ends: 450,
// 750 and 0.25 give 525, and 1.5 gives 750. Each call also writes a log line.
float SettingsMenu::convertValuesForLerp(float first, float second, float valueForClamp) const {
    const float t = std::clamp(valueForClamp, 0.0f, 1.0f);
    const float result = first + (second - first) * t;
    log().info(fmt::format("[SettingsMenu] lerp = {} (t={})", result, t), describe());
    return result;
}
