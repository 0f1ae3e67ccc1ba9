/*
 * Holds a link-click subscription from enable to disable and activates the gallery object on a
 * matching identifier.
 */
#include "Scripts/GalleryLinkHandler.h"

#include "Scripts/TMPImageLinkOpener.h"
#include "Scripts/TextMatching.h"

std::string GalleryLinkHandler::TrimmedLinkId(std::string_view keyword) {
    return std::string(TextMatching::trimmed(keyword));
}

void GalleryLinkHandler::onEnable() {
    subscription =
        TMPImageLinkOpener::SubscribeLinkClicked(*this, &GalleryLinkHandler::OnLinkClicked);
}

void GalleryLinkHandler::onDisable() {
    TMPImageLinkOpener::UnsubscribeLinkClicked(subscription);
    subscription = 0;
}

void GalleryLinkHandler::OnLinkClicked(const std::string& keyword) {
    // The trimmed text must match in full, so "OpenGallery2" does nothing.
    if (TrimmedLinkId(keyword) == LinkId && galleryObject) {
        galleryObject->setActive(true);
    }
}
