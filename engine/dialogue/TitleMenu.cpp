/*
 * Shows and hides the title panel by switching its scene object active or inactive; a missing
 * panel is reported on opening and ignored on closing.
 */
#include "engine/dialogue/TitleMenu.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

void TitleMenu::openTitlePanel() {
    if (SceneObject* panel = titlePanel.get()) {
        panel->setActive(true);
    } else {
        log().warning("The title menu has no title panel to open", describe());
    }
}

void TitleMenu::closeTitlePanel() {
    if (SceneObject* panel = titlePanel.get()) {
        panel->setActive(false);
    }
}

}  // namespace engine
