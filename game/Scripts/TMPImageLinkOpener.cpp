/*
 * Routes a tap on a rich label from hit test to action. The click handler finds the link under the
 * pointer, then either cuts the link's first inline picture out of its sprite sheet and shows it,
 * or passes the identifier to the dispatcher shared with the static entry point. Picture lookup
 * walks the label's laid-out characters and tries the sub-meshes below the label until one yields
 * a sprite. Creation, enabling, child changes and text changes all recompute whether the label
 * takes pointer hits, since that depends on the sub-meshes present at the time.
 */
#include "Scripts/TMPImageLinkOpener.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "Scripts/GalleryViewer.h"
#include "Scripts/PanelTapButton.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessWide.h"
#include "engine/core/SceneObject.h"
#include "engine/text/Markup.h"
#include "engine/ui/TextChangeNotifier.h"

namespace {

engine::ProcessWide<TMPImageLinkOpener::LinkEvent> clickedLink;

constexpr std::string_view kPictureLink = "ID";

// `substr` shortens its count to what the text holds, so a text shorter than the prefix compares
// unequal and is not read past its end.
bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

TMPImageLinkOpener::LinkEvent& TMPImageLinkOpener::OnClickedLinkEvent() {
    return clickedLink.get();
}

engine::ui::ListenerId TMPImageLinkOpener::SubscribeLinkClicked(clickOnLinkEvent callback) {
    return OnClickedLinkEvent().subscribe(std::move(callback));
}

void TMPImageLinkOpener::UnsubscribeLinkClicked(engine::ui::ListenerId id) {
    OnClickedLinkEvent().unsubscribe(id);
}

void TMPImageLinkOpener::RaiseLinkClicked(const std::string& linkID) {
    DispatchLink(linkID);
}

void TMPImageLinkOpener::DispatchLink(const std::string& linkID) {
    if (startsWith(linkID, "http://") || startsWith(linkID, "https://")) {
        if (auto* engine = engine::Engine::current()) {
            engine->application().openURL(linkID);
        }
        // Returns even when no engine is current, so a web address is dropped in that case and
        // does not reach the listeners.
        return;
    }
    auto& event = OnClickedLinkEvent();
    if (event.listenerCount() > 0) {
        event.raise(linkID);
    }
}

void TMPImageLinkOpener::onCreate() {
    label = object().getComponent<engine::ui::RichLabel>();
    if (!label) {
        label = &object().addComponent<engine::ui::RichLabel>();
    }
    // Runs after the label lookup because the clickable state is written to the label.
    HookBackdropButton();
    UpdateClickableState();
    // The callback holds a checked reference instead of `this`, so a notification that comes after
    // the component is gone finds null and does nothing. Comparing the label with the changed
    // graphic filters out changes to other graphics.
    engine::Ref<TMPImageLinkOpener> self(*this);
    textChanged = std::make_shared<engine::Connection>(
        engine::ui::TextChangeNotifier::of(engine()).connect([self](engine::ui::Graphic& changed) {
            if (auto* opener = self.get(); opener != nullptr && opener->label.get() == &changed) {
                opener->UpdateClickableState();
            }
        }));
}

void TMPImageLinkOpener::onEnable() {
    UpdateClickableState();
}

void TMPImageLinkOpener::onChildrenChanged() {
    UpdateClickableState();
}

void TMPImageLinkOpener::onDestroy() {
    textChanged.reset();
}

void TMPImageLinkOpener::HookBackdropButton() {
    // A panel with a GalleryViewer gets no tap hook and is not hidden here; openPicture hands the
    // viewer a callback for closing instead.
    if (!backdropPanel || backdropPanel->getComponent<GalleryViewer>() != nullptr) {
        return;
    }
    engine::Ref<TMPImageLinkOpener> self(*this);
    PanelTapButton::hook(*backdropPanel, [self] { self->CloseViewer(); });
    backdropPanel->setActive(false);
}

void TMPImageLinkOpener::UpdateClickableState() {
    if (!label) {
        return;
    }
    auto& own = object();
    // Having children is not enough: the label may have child objects that draw no pictures, so a
    // sub-mesh must be found as well.
    const bool clickable =
        own.childCount() > 0 && own.getComponentInChildren<engine::ui::RichLabelSubMesh>(true);
    label->raycastTarget = clickable;
    if (auto* mesh = own.getComponent<engine::ui::RichLabelSubMesh>()) {
        mesh->setEnabled(clickable);
    }
}

void TMPImageLinkOpener::CloseViewer() {
    if (backdropPanel && backdropPanel->activeSelf() && galleryObj) {
        backdropPanel->setActive(false);
        galleryObj->setActive(false);
    }
}

void TMPImageLinkOpener::onPointerClick(engine::ui::PointerEventData& event) {
    if (galleryObj) {
        galleryObj->setActive(true);
    }
    const int hit = label->findIntersectingLink(event.position, uiCamera.get());
    const auto& links = label->links();
    // A negative index means that no link was hit. The upper bound keeps the vector access below
    // valid.
    if (hit < 0 || hit >= static_cast<int>(links.size())) {
        CloseViewer();
        return;
    }
    // Copied on purpose: listeners run during the dispatch below, and one that changes this
    // label's text could replace the list a reference would point into.
    const engine::LinkRecord link = links[static_cast<std::size_t>(hit)];
    // The whole identifier must match, so "ID2" is dispatched like any other link.
    if (link.id != kPictureLink) {
        DispatchLink(link.id);
        return;
    }
    log().info("[LinkOpener] linkID='" + link.id + "'", describe());
    openPicture(link);
}

void TMPImageLinkOpener::openPicture(const engine::LinkRecord& link) {
    auto sprite = firstPicture(link);
    // Checked before anything is shown, so a link without a usable picture leaves the image and
    // the panel as they were.
    if (!sprite || !viewerImage || !backdropPanel) {
        return;
    }
    viewerImage->sprite = sprite;
    viewerImage->preserveAspect = true;
    if (auto* viewer = backdropPanel->getComponent<GalleryViewer>()) {
        // An image already assigned to the viewer is kept.
        if (!viewer->displayImage) {
            viewer->displayImage = viewerImage;
        }
        // The close callback captures only this reference, not the component, so it can still hide
        // the gallery object if the opener is gone by then.
        engine::Ref<engine::SceneObject> gallery = galleryObj;
        viewer->Open({sprite}, 0, [gallery] {
            if (gallery) {
                gallery->setActive(false);
            }
        });
        return;
    }
    backdropPanel->setActive(true);
    log().info("[LinkOpener] Overlay OPENED.", describe());
}

std::shared_ptr<engine::ui::Sprite> TMPImageLinkOpener::firstPicture(
    const engine::LinkRecord& link) {
    const engine::TextLayout& layout = label->layout();
    // Keeps the range inside the laid-out text, which may be shorter than the link claims. A link
    // starting at 3 with length 5 in a layout of 6 characters gives an end of min(8, 6) = 6, so
    // indices 3 to 5 are examined.
    const int end = std::min(link.firstCharacterIndex + link.length,
                             static_cast<int>(layout.characters.size()));
    for (int i = std::max(link.firstCharacterIndex, 0); i < end; ++i) {
        const engine::CharacterRecord& c = layout.characters[static_cast<std::size_t>(i)];
        // Ordinary text before the picture is skipped. A character counts as a picture by its
        // record or by the sprite code.
        if (!c.isSprite() && c.character != engine::SpriteCharacterCode) {
            continue;
        }
        // A picture character without a usable sprite entry ends the search with no result; later
        // pictures in the link are not tried.
        if (!c.isSprite() || c.sprite >= static_cast<int>(layout.sprites.size())) {
            return nullptr;
        }
        const engine::SpriteCharacter& character =
            layout.sprites[static_cast<std::size_t>(c.sprite)];
        const auto meshes = object().getComponentsInChildren<engine::ui::RichLabelSubMesh>(true);
        // The sub-mesh that draws the picture's own sheet comes first: a glyph rectangle
        // only means something on the texture of its own sheet.
        const auto* sheet =
            character.sheet >= 0 && character.sheet < static_cast<int>(layout.sheets.size())
                ? layout.sheets[static_cast<std::size_t>(character.sheet)].get()
                : nullptr;
        // With no known sheet this loop is skipped altogether and the search below decides.
        for (std::size_t k = 0; k < meshes.size() && sheet != nullptr; ++k) {
            if (meshes[k]->spriteAsset.get() == sheet) {
                if (auto sprite = CreateSpriteFromAsset(meshes[k], &character)) {
                    log().info(fmt::format("[LinkOpener] Sprite built from submesh[{}]='{}'", k,
                                           meshes[k]->object().name()),
                               describe());
                    return sprite;
                }
            }
        }
        // Fallback when the sheet is unknown or its sub-mesh gave no sprite: the first sub-mesh
        // that yields one wins, whatever its sheet.
        for (const auto* mesh : meshes) {
            if (auto sprite = CreateSpriteFromAsset(mesh, &character)) {
                return sprite;
            }
        }
        return nullptr;
    }
    return nullptr;
}

std::shared_ptr<engine::ui::Sprite> TMPImageLinkOpener::CreateSpriteFromAsset(
    const engine::ui::RichLabelSubMesh* subMesh,
    const engine::SpriteCharacter* spriteCharacter) const {
    if (subMesh == nullptr || !subMesh->spriteAsset || spriteCharacter == nullptr ||
        !subMesh->texture) {
        return nullptr;
    }
    const engine::PixelRect& g = spriteCharacter->glyph;
    // An empty glyph rectangle has no pixels to show. Null tells firstPicture to go on to the next
    // sub-mesh.
    if (g.width <= 0 || g.height <= 0) {
        return nullptr;
    }
    const engine::ui::Rect rect{static_cast<float>(g.x), static_cast<float>(g.y),
                                static_cast<float>(g.width), static_cast<float>(g.height)};
    // The pivot (0.5, 0.5) is the centre of the glyph rectangle. At the default 100 pixels per
    // unit, a glyph 200 pixels wide makes a sprite 2 units wide.
    auto sprite = engine::ui::Sprite::create(subMesh->texture, rect, {0.5f, 0.5f}, pixelsPerUnit);
    if (sprite) {
        sprite->setName(spriteCharacter->name);
    }
    return sprite;
}
