#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UIEvent.h"

namespace content {

/// Which of the phone's screens shows. The screens are full-screen panels in a fixed order
/// from bottom to top (the home screen lies under all of them); a container (the fan-site
/// pages, the multimedia panels) stands in that order for every screen among its children.
/// Screens are also shown by the game's own components (an alert opens a page, a link opens
/// the gallery), so which screen is on top is read from the screens' active flags at the
/// moment, never kept.
///
/// Back closes the top screen. A screen with a "Back" button in its header closes through
/// that button's click, so that what the button also does (a chat records its history)
/// happens on the Escape key as well.
class PhoneNavigator : public engine::Component {
    PHONESTORY_COMPONENT(PhoneNavigator)
public:
    /// Bottom to top.
    std::vector<engine::Ref<engine::SceneObject>> screens;
    /// Screens whose children are the screens (shown with their container).
    std::vector<engine::Ref<engine::SceneObject>> containers;

    /// Shows `screen` (and its container) and hides every screen above it, so it is seen.
    void open(engine::SceneObject& screen);
    /// Closes the top screen; nothing on the home screen.
    void back();
    /// Hides every screen.
    void goHome();
    /// Binds `event` to opening `screen` through this navigator, as a scene-bound listener
    /// that holds the screen by handle (nothing happens once the screen is gone).
    void bindOpen(engine::ui::UIEvent<>& event, engine::SceneObject& screen);
    /// The screen seen now, or null on the home screen.
    engine::SceneObject* top() const;

private:
    bool isContainer(const engine::SceneObject& object) const;
    /// Every screen, containers replaced by their children, bottom to top.
    std::vector<engine::SceneObject*> flattened() const;
};

}  // namespace content
