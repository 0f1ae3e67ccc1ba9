#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioMixer;
namespace ui {
class CanvasScaler;
}
}  // namespace engine

class SaveHelper;

/// Starts a scene: before its object's first frame it applies the stored settings (mixer
/// volumes, typewriter speed, canvas reference height, window mode), prunes the autosave
/// pair, starts the first load (0.15 s later) and hides the Android navigation bar, in that
/// order.
class LoadSettings : public engine::Component {
    PHONESTORY_COMPONENT(LoadSettings)
public:
    /// The mixer whose "MasterVolume", "MusicVolume" and "SfxVolume" take the stored volumes;
    /// optional. Not owned: the audio system's mixer, which outlives every scene.
    engine::AudioMixer* ourMixer = nullptr;
    /// The screen canvas's scaler; its reference height carries the UI scale. Required.
    engine::Ref<engine::ui::CanvasScaler> sc;
    engine::Ref<SaveHelper> saveHelper;

    /// 20 log10(clamp(value, 0.0001, 1)): -80 dB at or below 0.0001, 0 dB at or above 1.
    static float linearToDecibel(float value);

    /// Deletes the newer of the two autosaves (the later time of day) when both exist, but
    /// never the slot saved last.
    void deleteLastAutoSave();
    /// Waits 0.15 s of game time, then loads the slot saved last, else slot 0, else slot 9.
    engine::Routine startLoad();

    void onStart() override;
};
