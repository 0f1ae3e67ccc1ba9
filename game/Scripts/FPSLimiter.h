#pragma once

#include "engine/core/Component.h"

/// Caps the frame rate. When it comes to life it turns vertical sync off and applies the
/// stored cap (or `defaultFPS`); every set clamps the cap to 30..240 frames per second,
/// applies it, stores it under "TargetFPS" and flushes the store.
class FPSLimiter : public engine::Component {
    PHONESTORY_COMPONENT(FPSLimiter)
public:
    static constexpr const char* FPS_PREF_KEY = "TargetFPS";
    static constexpr int MinFPS = 30;
    static constexpr int MaxFPS = 240;

    /// "FPS Settings": the cap used when none is stored and by ResetToDefault, in frames per
    /// second (offered as 30 to 240).
    int defaultFPS = 30;

    /// Clamps `fps` to 30..240, applies it as the target frame rate, stores and flushes it,
    /// and logs "FPS limit set to: <fps>".
    void SetTargetFPS(int fps);
    /// The stored cap as stored (not clamped), else `defaultFPS`.
    int GetCurrentFPS() const;
    /// Deletes the stored cap and sets `defaultFPS` again (clamped); logs the field's value.
    void ResetToDefault();

    void onCreate() override;
};
