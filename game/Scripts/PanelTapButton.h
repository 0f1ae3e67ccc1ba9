#pragma once

#include <functional>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

/// Makes a panel close (or do whatever `onTap` says) when it is tapped anywhere: takes the
/// panel's button, adding one when it has none, turns its press transition off so the panel
/// keeps its own look, clears the listeners code added before and adds `onTap`. Listeners that
/// the scene bound stay. The panel's visibility is not changed.
class PanelTapButton {
public:
    static engine::ui::Button& hook(engine::SceneObject& panel, std::function<void()> onTap);
};
