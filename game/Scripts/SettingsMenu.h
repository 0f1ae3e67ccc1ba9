#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioMixer;
class SceneObject;
namespace ui {
class Canvas;
class Slider;
class Toggle;
}  // namespace ui
}  // namespace engine

/// The settings screen: five sliders (master, music and effects volume, UI scale, text speed)
/// and a full-screen toggle. Each control applies its value at once and stores it, flushing
/// the preference store. Each time the screen is enabled it loads the controls from the
/// store; a control whose shown value changes then raises its change event, so a slider bound
/// to its handler applies and stores the loaded value again. On Android and in web builds
/// the full-screen option is hidden. Changing the text speed switches super-fast text off.
///
/// The controls hold the values; the menu keeps no copy. Every reference is set in the scene
/// and not owned. A missing control is skipped. A missing mixer, canvas scaler or dialogue
/// runtime is reported with a warning, and the value is still stored and flushed, so the
/// player's choice reaches the next start.
class SettingsMenu : public engine::Component {
    PHONESTORY_COMPONENT(SettingsMenu)
public:
    // "Options UI Controls"
    engine::Ref<engine::ui::Slider> masterVolumeSlider;
    engine::Ref<engine::ui::Slider> musicVolumeSlider;
    engine::Ref<engine::ui::Slider> sfxVolumeSlider;
    /// Used only together with `canvas`.
    engine::Ref<engine::ui::Slider> uiSlider;
    engine::Ref<engine::ui::Slider> typeWriterSlider;
    /// The object holding the full-screen option; deactivated at every enable on Android and
    /// in web builds.
    engine::Ref<engine::SceneObject> fullScreenHideForAndroid;
    /// The screen canvas; the reference height of the CanvasScaler on its object carries the
    /// UI scale.
    engine::Ref<engine::ui::Canvas> canvas;
    /// Exposes "MasterVolume", "MusicVolume" and "SfxVolume" in decibels. Not owned: the
    /// audio system's mixer, which outlives every scene.
    engine::AudioMixer* ourMixer = nullptr;

    // "Fullscreen Mode"
    /// On: full-screen window; off: windowed.
    engine::Ref<engine::ui::Toggle> fullscreenToggle;
    /// Switched off by every text-speed change. Replaced at start by the toggle of the active
    /// object tagged "Superfast", when there is one.
    engine::Ref<engine::ui::Toggle> superFastToggle;

    /// The running platform is Android / a web player.
    bool IsAndroid() const;
    bool IsWebGL() const;

    // Handlers for the sliders' change events: each reads its slider's current value.
    void MasterVolumeChanged();
    void MusicVolumeChanged();
    void SfxVolumeChanged();
    void UiScaleChanged();
    void charSpeedChanged();

    /// Listener of `fullscreenToggle` (added at start). On: a full-screen window (the mode is
    /// left alone when it already is one); off: windowed. Stores 1 or 3 as "FullscreenMode"
    /// and flushes.
    void isFullscreen(bool isFullscreen);

    /// Stores the slider's raw value under `key`, sets the mixer parameter `key` to it in
    /// decibels and flushes. Nothing without a slider.
    void setVolume(const engine::Ref<engine::ui::Slider>& slider, std::string_view key);
    /// Stores clamp(value, 0, 1) under `key`, flushes, and sets the canvas reference height
    /// to 450 + 300 × that (width unchanged). Nothing without the slider and `canvas`.
    void setScale(const engine::Ref<engine::ui::Slider>& slider, std::string_view key);
    /// Switches super-fast off, sets both typewriter speeds from the slider's value through
    /// the typewriter range of SettingsPrefs, stores the raw value under `key` and flushes.
    /// Nothing without a slider.
    void setTyperSpeed(const engine::Ref<engine::ui::Slider>& slider, std::string_view key);

    /// −80 at or below 0.0001, else 20 log10(linear); no upper clamp (2.0 gives about +6.02).
    static float linearToDecibel(float linear);
    /// first + (second − first) × clamp(valueForClamp, 0, 1).
    float convertValuesForLerp(float first, float second, float valueForClamp) const;

    void onEnable() override;
    void onStart() override;
};
