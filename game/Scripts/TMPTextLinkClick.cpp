/*
 * Resolves a tap on a plain rich label to a link identifier and hands it to the rule shared with
 * TMPImageLinkOpener, so both kinds of label treat addresses and keywords alike.
 */
#include "Scripts/TMPTextLinkClick.h"

#include "Scripts/TMPImageLinkOpener.h"
#include "engine/core/SceneObject.h"

void TMPTextLinkClick::onCreate() {
    label = object().getComponent<engine::ui::RichLabel>();
    if (!label) {
        label = &object().addComponent<engine::ui::RichLabel>();
    }
    label->raycastTarget = true;
}

void TMPTextLinkClick::onPointerClick(engine::ui::PointerEventData& event) {
    const int hit = label->findIntersectingLink(event.position, uiCamera.get());
    const auto& links = label->links();
    if (hit < 0 || hit >= static_cast<int>(links.size())) {
        return;
    }
    // Copied, so the identifier outlives a text change made by a listener.
    const std::string id = links[static_cast<std::size_t>(hit)].id;
    if (id != "ID") {
        TMPImageLinkOpener::RaiseLinkClicked(id);
    }
}
