/*
 * Sends link ids through the static link-click event into two listeners on one object and checks
 * which objects become active. SetUp hides the gallery, the container and its panels, so an active
 * flag found later comes from a click or from the test itself. The results are read straight after
 * the click, with no frame in between.
 */
#include <string>
#include <vector>

#include "GameFixture.h"
#include "Scripts/GalleryLinkHandler.h"
#include "Scripts/MultiMediaInfo.h"
#include "Scripts/MultimediaHandler.h"
#include "Scripts/TMPImageLinkOpener.h"

namespace {

/// A hidden gallery and a hidden multimedia container with the panels "Clip", "Song" and a
/// second "Clip"; both listeners on one object "Links".
class LinkTargetsTest : public gametest::GameFixture {
protected:
    void SetUp() override {
        scene("Targets", [this](engine::Engine& e) {
            auto& g = e.createObject("Gallery");
            g.setActive(false);
            auto& m = e.createObject("Multimedia");
            m.addComponent<MultiMediaInfo>();
            // The repeated name puts a second "Clip" at index 2, so shown(0) and shown(2) tell
            // which of the two a click picked. Each panel is switched off by itself, because
            // activeSelf ignores the parent's state.
            for (const char* name : {"Clip", "Song", "Clip"}) {
                e.createObject(name, &m).setActive(false);
            }
            m.setActive(false);
            auto& links = e.createObject("Links");
            links.addComponent<GalleryLinkHandler>().galleryObject = g;
            links.addComponent<MultimediaHandler>().multimediaContainer = m;
            gallery = g;
            container = m;
            this->links = links;
        });
        frame();
    }
    bool shown(std::size_t panel) const { return container->child(panel).activeSelf(); }
    void click(const std::string& id) { TMPImageLinkOpener::RaiseLinkClicked(id); }

    engine::Ref<engine::SceneObject> gallery;
    engine::Ref<engine::SceneObject> container;
    engine::Ref<engine::SceneObject> links;
};

TEST_F(LinkTargetsTest, TheGalleryLinkShowsOnlyTheGalleryWithOrWithoutBlanks) {
    // The third id is wrapped in a no-break space and an ideographic space, so trimming has to
    // cover more than ASCII blanks.
    for (const std::string id : {"OpenGallery", "  OpenGallery\t", "\u00A0OpenGallery\u3000"}) {
        SCOPED_TRACE("'" + id + "'");
        // The previous round left the gallery active; without this reset the later ids would pass
        // even if they did nothing.
        gallery->setActive(false);
        click(id);
        EXPECT_TRUE(gallery->activeSelf());
        EXPECT_FALSE(container->activeSelf());
        EXPECT_FALSE(log().contains("Objerkat je null"));
    }
}

TEST_F(LinkTargetsTest, AnotherLetterCaseIsLookedUpAsAPanelName) {
    // The gallery id is compared with case, so this one falls through to the panel lookup, which
    // shows the container before it fails to find a panel.
    click("opengallery");
    EXPECT_FALSE(gallery->activeSelf());
    EXPECT_TRUE(container->activeSelf());
    EXPECT_TRUE(log().contains("Objerkat je null"));
}

TEST_F(LinkTargetsTest, APanelLinkShowsTheFirstPanelOfThatNameAndLeavesOthersShown) {
    click(" Clip ");
    EXPECT_TRUE(container->activeSelf());
    EXPECT_TRUE(shown(0));
    EXPECT_FALSE(shown(2));
    click("Song");
    EXPECT_TRUE(shown(0));
    EXPECT_TRUE(shown(1));
    // Hiding the first "Clip" must not make the next click move on to the second one.
    container->child(0).setActive(false);
    click("Clip");
    EXPECT_TRUE(shown(0));
    EXPECT_FALSE(shown(2));
    EXPECT_FALSE(gallery->activeSelf());
}

TEST_F(LinkTargetsTest, AnUnknownOrDestroyedPanelShowsTheContainerAndLogs) {
    click("Song");
    container->child(1).destroy();
    // Destruction is deferred, so a frame has to pass before the replacement panel is created.
    frame();
    engine.createObject("Song", container.get()).setActive(false);
    log().clear();
    click("Song");
    EXPECT_TRUE(log().contains("Objerkat je null"));
    // The new panel of that name is never indexed.
    EXPECT_FALSE(container->child(container->childCount() - 1).activeSelf());
    log().clear();
    click("Video");
    EXPECT_TRUE(container->activeSelf());
    EXPECT_TRUE(log().contains("Objerkat je null"));
}

TEST_F(LinkTargetsTest, ListenersActOnlyWhileEnabled) {
    links->setActive(false);
    // The event is reached statically rather than through the scene, so its count shows directly
    // whether both listeners have unsubscribed.
    EXPECT_EQ(TMPImageLinkOpener::OnClickedLinkEvent().listenerCount(), 0u);
    click("OpenGallery");
    click("Clip");
    EXPECT_FALSE(gallery->activeSelf());
    EXPECT_FALSE(container->activeSelf());
    links->setActive(true);
    // Off and on once more: a subscription without its matching removal would push the count above
    // 2.
    links->setActive(false);
    links->setActive(true);
    EXPECT_EQ(TMPImageLinkOpener::OnClickedLinkEvent().listenerCount(), 2u);
    click("Clip");
    EXPECT_TRUE(shown(0));
}

TEST_F(LinkTargetsTest, AnUnsetGalleryIgnoresGalleryLinks) {
    links->getComponent<GalleryLinkHandler>()->galleryObject = nullptr;
    click("OpenGallery");
    EXPECT_FALSE(gallery->activeSelf());
    // An unset gallery still consumes the id; if it went on to the panel lookup, the container
    // would be shown.
    EXPECT_FALSE(container->activeSelf());
}

}  // namespace
