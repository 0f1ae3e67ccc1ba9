#pragma once

#include "engine/core/Component.h"

namespace engine::ui {

/// A view that a canvas can be drawn through. The toolkit draws screen-space canvases only,
/// which need no camera: their canvas's `worldCamera` stays a missing reference, and pointer
/// events carry that reference as their press and enter cameras. Handlers pass a camera on to
/// the screen-to-local conversions, which accept and ignore it.
class Camera final : public Component {
    PHONESTORY_COMPONENT(Camera)
};

}  // namespace engine::ui
