#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class SceneObject;

/// The title screen's menu: which scene is the title scene (its place in the save system's
/// scene list, loaded as "index:" + titleSceneIndex) and the panel the menu shows there.
/// A scene component; the game finds it by type (Engine::findFirst<TitleMenu>()).
class TitleMenu : public Component {
    PHONESTORY_COMPONENT(TitleMenu)
public:
    /// Place of the title scene in the scene list; 0 or more.
    int titleSceneIndex = 0;
    /// The title panel; set in the scene.
    Ref<SceneObject> titlePanel;

    /// Shows the title panel (activates its object) inside the call. Without a panel it
    /// logs a warning.
    void openTitlePanel();
    /// Hides the title panel; nothing without one.
    void closeTitlePanel();
};

}  // namespace engine
