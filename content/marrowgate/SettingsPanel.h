#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"

namespace content {

/// Adds the settings screen to the phone: a "Settings" button at the foot of `home`, and on
/// `canvas` the hidden "Settings" panel with the sliders of SettingsMenu ("Master Volume",
/// "Music Volume", "Effects Volume", "UI Scale", "Text Speed"), the "Full Screen" toggle and
/// "Close". The sliders and the toggle are bound to their SettingsMenu handlers, so each
/// change applies and stores at once.
void buildSettingsPanel(engine::Engine& engine, engine::ui::Canvas& canvas,
                        engine::SceneObject& home);

}  // namespace content
