#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Scripts/ClickedLinkEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RichLabel.h"
#include "engine/ui/Sprite.h"

/// Turns taps on the links of a rich label with inline pictures into actions. The link
/// identifier is matched exactly as the renderer reports it:
///   - "ID": the first inline picture of the link opens full screen, in the GalleryViewer on
///     `backdropPanel` or, without one, on `backdropPanel` as a plain overlay that closes when
///     tapped;
///   - "http://..." or "https://...": the address opens in the system browser;
///   - anything else is raised on OnClickedLinkEvent, unchanged.
/// Every tap on the label first shows `galleryObj`; it is hidden again when the picture closes.
/// A tap beside the links closes the plain overlay.
///
/// The label takes pointer hits only while it draws inline pictures (it has child objects and
/// a sub-mesh); labels without pictures take their link taps through TMPTextLinkClick.
class TMPImageLinkOpener : public engine::Component, public engine::ui::PointerClickHandler {
    PHONESTORY_COMPONENT(TMPImageLinkOpener)
public:
    /// The callback of the clicked-link event; `keyword` is the link identifier.
    using clickOnLinkEvent = std::function<void(const std::string& keyword)>;
    using LinkEvent = ClickedLinkEvent;

    /// Camera for the link hit test; empty for a canvas drawn over the screen.
    engine::Ref<engine::ui::Camera> uiCamera;
    /// Where a picture shows: a GalleryViewer on it, or a plain overlay with `viewerImage`.
    engine::Ref<engine::SceneObject> backdropPanel;
    /// Receives the picture; handed to the viewer when the viewer has no image of its own.
    engine::Ref<engine::ui::Image> viewerImage;
    /// Shown at every tap on the label and hidden when the picture closes.
    engine::Ref<engine::SceneObject> galleryObj;
    /// Pixels per unit of every picture cut from a sprite sheet.
    float pixelsPerUnit = 100.0f;

    /// The clicked-link event shared by every label of the engine run, empty at its start.
    /// Listeners run in the order they subscribed; a raise calls the list it read at its
    /// start (see ClickedLinkEvent). Main thread only.
    static LinkEvent& OnClickedLinkEvent();
    /// Adds `callback` to the event; gives the id to unsubscribe with.
    static engine::ui::ListenerId SubscribeLinkClicked(clickOnLinkEvent callback);
    /// Subscribes `method` of `owner`; the call is skipped once the owner is gone.
    template <class T>
    static engine::ui::ListenerId SubscribeLinkClicked(T& owner,
                                                       void (T::*method)(const std::string&)) {
        engine::Ref<T> self(owner);
        return SubscribeLinkClicked([self, method](const std::string& keyword) {
            if (T* target = self.get()) {
                (target->*method)(keyword);
            }
        });
    }
    /// Removes a subscription; an id of 0 or one already removed does nothing.
    static void UnsubscribeLinkClicked(engine::ui::ListenerId id);

    /// Applies the link rule to an identifier (web address or clicked-link event).
    static void RaiseLinkClicked(const std::string& linkID);

    /// Closes the plain overlay and hides `galleryObj`, when both are set and the overlay is
    /// shown.
    void CloseViewer();

    void onCreate() override;
    void onEnable() override;
    void onChildrenChanged() override;
    void onDestroy() override;
    void onPointerClick(engine::ui::PointerEventData& event) override;

private:
    static void DispatchLink(const std::string& linkID);
    void HookBackdropButton();
    void UpdateClickableState();
    void openPicture(const engine::LinkRecord& link);
    std::shared_ptr<engine::ui::Sprite> firstPicture(const engine::LinkRecord& link);
    std::shared_ptr<engine::ui::Sprite> CreateSpriteFromAsset(
        const engine::ui::RichLabelSubMesh* subMesh,
        const engine::SpriteCharacter* spriteCharacter) const;

    engine::Ref<engine::ui::RichLabel> label;
    /// Shared so that the component stays copyable; each instance connects its own in
    /// onCreate.
    std::shared_ptr<engine::Connection> textChanged;
};
