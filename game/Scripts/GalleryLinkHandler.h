#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UIEvent.h"

/// Shows the gallery when a text link "OpenGallery" is tapped (white space around the
/// identifier is ignored, letter case counts). Listens to the clicked-link event only while
/// enabled.
class GalleryLinkHandler : public engine::Component {
    PHONESTORY_COMPONENT(GalleryLinkHandler)
public:
    static constexpr const char* LinkId = "OpenGallery";

    /// The gallery object a gallery link shows; nothing happens while it is unset.
    engine::Ref<engine::SceneObject> galleryObject;

    /// A link identifier without the white space at its ends.
    static std::string TrimmedLinkId(std::string_view keyword);

    void onEnable() override;
    void onDisable() override;

private:
    void OnLinkClicked(const std::string& keyword);

    engine::ui::ListenerId subscription = 0;
};
