#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/ui/Geometry.h"

namespace player {

/// Clips what is drawn below its object to the object's rectangle: the viewport of a
/// scrolling list. Masks nest (a graphic is clipped to every enabled mask above it, its own
/// object's included). It clips drawing only: the UI's hit test does not know it, so a list
/// item scrolled out of the viewport still takes taps where it would be.
///
/// The UI toolkit has no mask of its own yet; this is the player's stand-in, and the renderer
/// honours it. Plain data: no fields.
class RectMask final : public engine::Component {
    PHONESTORY_COMPONENT(RectMask)
public:
    void onEnable() override;
    void onDisable() override;
};

/// How many masks are enabled in an engine run, so the renderer skips the clip search in
/// scenes without any. An engine service made on first use.
class RectMaskCount {
public:
    explicit RectMaskCount(engine::Engine&) {}
    static RectMaskCount& of(engine::Engine& engine);
    int count = 0;
};

/// The screen rectangle (pixels, origin lower left, y upward) that the masks on `object` and
/// above it leave visible; nothing when no mask is there. An empty rectangle hides everything.
std::optional<engine::ui::Rect> clipRectOf(const engine::SceneObject& object);

}  // namespace player
