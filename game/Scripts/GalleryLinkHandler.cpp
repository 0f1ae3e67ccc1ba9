/*
 * Subscribes to link clicks while enabled and activates the gallery object when the trimmed
 * identifier matches LinkId. The id kept in `subscription` ties onDisable to the matching
 * onEnable.
 */
#include "Scripts/GalleryLinkHandler.h"

#include "Scripts/TMPImageLinkOpener.h"

std::string GalleryLinkHandler::TrimmedLinkId(std::string_view keyword) {
    constexpr std::string_view blanks = " \t\n\r\f\v";
    const auto first = keyword.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = keyword.find_last_not_of(blanks);
    // Both positions are inclusive, hence the + 1: two blanks before "OpenGallery" give first 2,
    // last 12 and length 11.
    return std::string(keyword.substr(first, last - first + 1));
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
    if (TrimmedLinkId(keyword) == LinkId && galleryObject) {
        galleryObject->setActive(true);
    }
}
