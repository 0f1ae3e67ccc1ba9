#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Image;
class RectTransform;
class RichLabel;
class Toggle;
}  // namespace engine::ui

namespace content {

/// Draws a toggle as a phone's switch: a track coloured by the state, a knob at its right end
/// when on and its left end when off, and "On" or "Off" beside it. It only reads the toggle,
/// every frame, so a value set from code shows too.
class SwitchLook : public engine::Component {
    PHONESTORY_COMPONENT(SwitchLook)
public:
    engine::Ref<engine::ui::Toggle> toggle;
    engine::Ref<engine::ui::Image> track;
    engine::Ref<engine::ui::RectTransform> knob;
    engine::Ref<engine::ui::RichLabel> state;

    void onUpdate() override;
};

}  // namespace content
