/*
 * Turns a clicked link's identifier into an opened panel. The subscription held while enabled
 * routes clicks to getMultimediaInfo, which trims the identifier, ignores the gallery's own and
 * looks the others up in the container's name index.
 */
#include "Scripts/MultimediaHandler.h"

#include "Scripts/GalleryLinkHandler.h"
#include "Scripts/MultiMediaInfo.h"
#include "Scripts/TMPImageLinkOpener.h"
#include "engine/core/Log.h"

void MultimediaHandler::onEnable() {
    subscription =
        TMPImageLinkOpener::SubscribeLinkClicked(*this, &MultimediaHandler::getMultimediaInfo);
}

void MultimediaHandler::onDisable() {
    TMPImageLinkOpener::UnsubscribeLinkClicked(subscription);
    subscription = 0;
}

void MultimediaHandler::getMultimediaInfo(const std::string& keyword) {
    const std::string name = GalleryLinkHandler::TrimmedLinkId(keyword);
    if (name == GalleryLinkHandler::LinkId) {
        return;
    }
    // Shown before the lookup, so the container stays visible even when no panel matches.
    multimediaContainer->setActive(true);
    auto* info = multimediaContainer->getComponent<MultiMediaInfo>();
    if (info == nullptr) {
        log().warning("[MultimediaHandler] The multimedia container has no MultiMediaInfo.",
                      describe());
        return;
    }
    // Repeated at each such click to pick up children added since the last one.
    info->populateDictionary();
    const auto& index = info->getMDick();
    const auto found = index.find(name);
    if (found != index.end() && found->second) {
        found->second->setActive(true);
    } else {
        log().info("Objerkat je null", describe());
    }
}
