#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UIEvent.h"

/// Opens a multimedia panel when a text link names it: every link identifier but
/// "OpenGallery" (white space at its ends ignored) shows the container and its direct child of
/// that exact name, found through the container's MultiMediaInfo. Nothing is hidden here; the
/// scene's own controls close panels. Listens to the clicked-link event only while enabled.
class MultimediaHandler : public engine::Component {
    PHONESTORY_COMPONENT(MultimediaHandler)
public:
    /// The multimedia container; its direct children are the panels, named like the link
    /// identifiers that open them, and it carries a MultiMediaInfo.
    engine::Ref<engine::SceneObject> multimediaContainer;

    void onEnable() override;
    void onDisable() override;

private:
    void getMultimediaInfo(const std::string& keyword);

    engine::ui::ListenerId subscription = 0;
};
