/*
 * Checks how taps on links in rich text lead to the browser, to listeners or to an enlarged
 * picture. build() makes a scene with one label and, depending on the target, attaches the picture
 * opener or the plain text click component. linkAt() and charAt() turn positions in the laid-out
 * text into screen points, which the tests tap like a user would. Listeners sit in a static list
 * shared by both components and outliving a scene, so whatever a test subscribes it must also
 * remove.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Scripts/TMPImageLinkOpener.h"
#include "Scripts/TMPTextLinkClick.h"
#include "ViewerScene.h"
#include "engine/text/SpriteSheetAsset.h"

namespace {

namespace ui = engine::ui;
using engine::LogLevel;

/// A label "Message" in the lower half of the screen, a gallery object without graphics, the
/// viewer (inactive) and a plain backdrop at the top of the screen. The label's default sheet
/// is "Emoji" (cat, dog); the sheet "Icons" (star) is found by name.
class LinkClickTest : public gametest::ViewerFixture {
protected:
    // The listener captures the fixture, so it has to leave the static list before the fixture is
    // destroyed. A value of 0 stands for no subscription.
    void TearDown() override { TMPImageLinkOpener::UnsubscribeLinkClicked(subscription); }

    // Chooses what handles the label's links: the opener showing pictures in the full viewer, the
    // opener with a plain panel and image, or the text click component, which shows no pictures.
    enum class Target { Viewer, Backdrop, TextClick };

    void build(const std::string& text, Target target) {
        emoji =
            std::make_shared<engine::SpriteSheetAsset>("Emoji", "Sprite Assets/Emoji.png", 128, 64);
        emoji->addGlyph("cat", engine::PixelRect{0, 0, 32, 32});
        // The four numbers are x, y, width and height: dog is 64 pixels wide and starts at x = 32,
        // directly beside cat.
        emoji->addGlyph("dog", engine::PixelRect{32, 0, 64, 32});
        auto icons =
            std::make_shared<engine::SpriteSheetAsset>("Icons", "Sprite Assets/Icons.png", 128, 64);
        icons->addGlyph("star", engine::PixelRect{0, 0, 16, 16});
        scene("Links", [this, text, target, icons](engine::Engine& e) {
            auto& canvas = ui::makeCanvas(e, {.referenceResolution = {540, 960}});
            auto& gallery = ui::makePanel(canvas, {.name = "Gallery", .active = false});
            auto& l = ui::makeRichLabel(canvas, {.name = "Message",
                                                 .anchoredPosition = {0, -200},
                                                 .size = ui::Vec2{500, 300},
                                                 .text = text,
                                                 .fontSize = 24});
            l.spriteAsset = emoji;
            // The resolver holds its own shared pointer to the sheet, which stays alive for as
            // long as the label may ask for it.
            l.sheetResolver = [icons](std::string_view name) {
                return name == "Icons" ? icons : nullptr;
            };
            makeViewer(canvas, false);
            auto& backdrop = ui::makeImage(
                canvas,
                {.name = "Backdrop", .anchoredPosition = {0, 380}, .size = ui::Vec2{540, 200}});
            auto& shownImage = ui::makeImage(backdrop, {.name = "Shown", .raycastTarget = false});
            if (target == Target::TextClick) {
                l.object().addComponent<TMPTextLinkClick>();
            } else {
                auto& o = l.object().addComponent<TMPImageLinkOpener>();
                o.galleryObj = gallery.object();
                o.backdropPanel = target == Target::Viewer ? viewer->object() : backdrop.object();
                o.viewerImage = target == Target::Viewer ? displayImage : shownImage;
                opener = o;
            }
            label = l;
            galleryObj = gallery.object();
            this->backdrop = backdrop.object();
            this->shownImage = shownImage;
        });
        frame();
    }
    void listen() {
        subscription = TMPImageLinkOpener::SubscribeLinkClicked(
            [this](const std::string& keyword) { raised.push_back(keyword); });
    }
    /// The screen point in the middle of visible character `index` of the label.
    ui::Vec2 charAt(int index) {
        const auto& c = label->characters().at(static_cast<std::size_t>(index));
        const ui::Vec2 local = label->textOrigin() +
                               ui::Vec2{c.box.x + c.box.width / 2, -(c.box.y + c.box.height / 2)};
        return label->rectTransform().localPointToScreenPoint(local);
    }
    // Aims at the first character of the link, which may be ordinary text even if the link
    // contains a picture.
    ui::Vec2 linkAt(int link) { return charAt(label->links().at(link).firstCharacterIndex); }
    const std::vector<std::string>& urls() { return engine.application().openedUrls(); }

    std::shared_ptr<engine::SpriteSheetAsset> emoji;
    engine::Ref<ui::RichLabel> label;
    engine::Ref<TMPImageLinkOpener> opener;
    engine::Ref<engine::SceneObject> galleryObj;
    engine::Ref<engine::SceneObject> backdrop;
    engine::Ref<ui::Image> shownImage;
    engine::ui::ListenerId subscription = 0;
    std::vector<std::string> raised;
};

// The prefix test is literal: upper case or a leading blank turns a web address into an ordinary
// keyword. An id goes either to the browser or to the listeners, not to both, and an empty id is
// still raised.
TEST_F(LinkClickTest, OnlyExactWebPrefixesOpenTheBrowserEverythingElseIsRaised) {
    build("plain", Target::Viewer);
    listen();
    struct Case {
        std::string id;
        bool web;
    };
    const std::vector<Case> cases = {
        {"https://example.org/a", true},
        {"http://example.org", true},
        {"HTTPS://example.org", false},
        {" https://example.org", false},
        {"ID ", false},
        {"id", false},
        {"OpenGallery", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("'" + c.id + "'");
        raised.clear();
        const std::size_t before = urls().size();
        TMPImageLinkOpener::RaiseLinkClicked(c.id);
        if (c.web) {
            ASSERT_EQ(urls().size(), before + 1);
            EXPECT_EQ(urls().back(), c.id);
            EXPECT_TRUE(raised.empty());
        } else {
            EXPECT_EQ(urls().size(), before);
            EXPECT_EQ(raised, std::vector<std::string>{c.id});
        }
    }
    TMPImageLinkOpener::UnsubscribeLinkClicked(subscription);
    // Reset so that TearDown() does not pass on an id that has already been removed.
    subscription = 0;
    TMPImageLinkOpener::RaiseLinkClicked("Clip");
    // The single entry is left from the last case in the loop; "Clip" added nothing after the
    // listener was removed.
    EXPECT_EQ(raised.size(), 1u);
}

// A raise works on the listeners as they were when it began, so callbacks may change the list
// while it runs. A listener that throws is logged and does not keep the ones behind it from being
// called.
TEST_F(LinkClickTest, ARaiseCallsTheListItReadAtItsStart) {
    std::vector<std::string> calls;
    engine::ui::ListenerId second = 0;
    engine::ui::ListenerId added = 0;
    const auto note = [&calls](const char* name) {
        return [&calls, name](const std::string& id) { calls.push_back(name + (":" + id)); };
    };
    const auto first = TMPImageLinkOpener::SubscribeLinkClicked([&](const std::string& id) {
        calls.push_back("first:" + id);
        if (second != 0) {
            // Exchanging the id for 0 makes this branch run once, so the second raise changes
            // nothing in the list.
            TMPImageLinkOpener::UnsubscribeLinkClicked(std::exchange(second, 0));
            added = TMPImageLinkOpener::SubscribeLinkClicked(note("added"));
        }
    });
    second = TMPImageLinkOpener::SubscribeLinkClicked(note("second"));
    const auto third = TMPImageLinkOpener::SubscribeLinkClicked(
        [](const std::string&) { throw std::runtime_error("third broke"); });
    const auto fourth = TMPImageLinkOpener::SubscribeLinkClicked(note("fourth"));

    TMPImageLinkOpener::RaiseLinkClicked("Clip");
    EXPECT_EQ(calls, (std::vector<std::string>{"first:Clip", "second:Clip", "fourth:Clip"}))
        << "unsubscribed during the raise: still called; subscribed during it: not yet";
    EXPECT_TRUE(log().contains(engine::LogLevel::Error, "third broke"));
    calls.clear();
    // The third listener throws again here and leaves no entry. The added one comes last because
    // new listeners go to the end.
    TMPImageLinkOpener::RaiseLinkClicked("Song");
    EXPECT_EQ(calls, (std::vector<std::string>{"first:Song", "fourth:Song", "added:Song"}));
    for (const auto id : {first, third, fourth, added}) {
        TMPImageLinkOpener::UnsubscribeLinkClicked(id);
    }
    // The list outlives the scene, so a leftover listener would hold references to this test's
    // local variables.
    EXPECT_EQ(TMPImageLinkOpener::OnClickedLinkEvent().listenerCount(), 0u);
}

// The tap lands on the "a" of "at", not on a picture: the whole link is active, and the first
// picture inside it is the one shown.
TEST_F(LinkClickTest, APictureLinkOpensItsFirstInlinePictureInTheViewer) {
    build(R"(Look <link="ID">at <sprite name="cat"><sprite name="dog"></link> here)",
          Target::Viewer);
    EXPECT_TRUE(label->raycastTarget);
    tap(linkAt(0));
    ASSERT_TRUE(viewer->object().activeSelf());
    EXPECT_TRUE(galleryObj->activeSelf());
    ASSERT_EQ(viewer->pictures().size(), 1u);
    const auto& picture = *viewer->pictures()[0];
    EXPECT_EQ(picture.name(), "cat");
    EXPECT_EQ(picture.rect(), (ui::Rect{0, 0, 32, 32}));
    EXPECT_EQ(picture.pivot(), (ui::Vec2{0.5f, 0.5f}));
    // Cat is 32 pixels wide, and 32 / 100 = 0.32 units at the default scale.
    EXPECT_FLOAT_EQ(picture.size().x, 0.32f);
    EXPECT_TRUE(displayImage->preserveAspect);
    EXPECT_TRUE(log().contains("[LinkOpener] linkID='ID'"));
    EXPECT_TRUE(log().contains("[LinkOpener] Sprite built from submesh[0]='"));
    // Closing the viewer also hides the gallery object that the tap had switched on.
    viewer->Close();
    EXPECT_FALSE(galleryObj->activeSelf());
}

// The star comes first in the label but belongs to another sheet. The opener has to follow the
// tapped link's picture to "Emoji", or it would cut the right rectangle out of the wrong texture.
TEST_F(LinkClickTest, APictureIsCutFromItsOwnSheetWhenTheLabelUsesSeveral) {
    build(R"(<sprite="Icons" name="star"> <link="ID"><sprite name="dog"></link>)", Target::Viewer);
    opener->pixelsPerUnit = 32.0f;
    tap(linkAt(0));
    ASSERT_EQ(viewer->pictures().size(), 1u);
    const auto& picture = *viewer->pictures()[0];
    EXPECT_EQ(picture.name(), "dog");
    EXPECT_EQ(picture.texture()->name(), "Emoji");
    EXPECT_EQ(picture.rect(), (ui::Rect{32, 0, 64, 32}));
    // Dog is 64 pixels wide, so 64 / 32 = 2 units with the changed scale.
    EXPECT_FLOAT_EQ(picture.size().x, 2.0f);
}

// The cat outside the link must not be used as a substitute. The gallery is switched on before the
// search for a picture, so it shows even when none is found, and this case raises no warning.
TEST_F(LinkClickTest, APictureLinkWithoutAPictureOpensNothingButShowsTheGallery) {
    build(R"(<link="ID">no picture</link> <sprite name="cat">)", Target::Viewer);
    tap(linkAt(0));
    EXPECT_FALSE(viewer->object().activeSelf());
    EXPECT_TRUE(galleryObj->activeSelf());
    EXPECT_EQ(log().count(LogLevel::Warning), 0u);
}

TEST_F(LinkClickTest, ThePlainBackdropOpensAndClosesBesideTheLinksOrWhenTapped) {
    build(R"(<link="ID"><sprite name="cat"></link> and more text)", Target::Backdrop);
    // The scene creates the backdrop active and without a button. Both the hiding and the button
    // found below come from the opener.
    EXPECT_FALSE(backdrop->activeSelf());
    auto* button = backdrop->getComponent<ui::Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->transition, ui::Transition::None);
    tap(linkAt(0));
    ASSERT_TRUE(backdrop->activeSelf());
    EXPECT_EQ(shownImage->sprite->name(), "cat");
    EXPECT_TRUE(shownImage->preserveAspect);
    EXPECT_TRUE(log().contains("[LinkOpener] Overlay OPENED."));
    // Character 0 is the picture, 1 a blank, 2 to 4 "and", 5 a blank, so 6 is the "m" of "more".
    // The label lies below the backdrop on the screen, so it still receives taps while the
    // backdrop is open.
    tap(charAt(6));  // in "more", beside the link
    EXPECT_FALSE(backdrop->activeSelf());
    EXPECT_FALSE(galleryObj->activeSelf());
    tap(linkAt(0));
    ASSERT_TRUE(backdrop->activeSelf());
    // The backdrop is centred at 480 + 380 = 860 and 200 high, so it spans 760 to 960 and the
    // point at 900 hits it.
    tap({270, 900});  // the backdrop itself
    EXPECT_FALSE(backdrop->activeSelf());
}

// The gallery is switched on for web links as well, but the address goes to the browser and is not
// raised to listeners.
TEST_F(LinkClickTest, AWebLinkInAPictureLabelOpensTheBrowserAndShowsTheGallery) {
    build(R"(<sprite name="cat"> <link="https://example.org">site</link>)", Target::Viewer);
    listen();
    tap(linkAt(0));
    EXPECT_EQ(urls(), std::vector<std::string>{"https://example.org"});
    EXPECT_TRUE(galleryObj->activeSelf());
    EXPECT_TRUE(raised.empty());
}

// With the opener attached, the label's raycast flag follows its text: it turns on as soon as a
// picture is set, without waiting for a frame.
TEST_F(LinkClickTest, ALabelTakesTapsOnlyWhileItDrawsInlinePictures) {
    build(R"(<link="Clip">plain</link>)", Target::Viewer);
    EXPECT_FALSE(label->raycastTarget);
    label->setText(R"(<link="Clip">plain</link> <sprite name="cat">)");
    EXPECT_TRUE(label->raycastTarget);
    listen();
    tap(linkAt(0));
    EXPECT_EQ(raised, std::vector<std::string>{"Clip"});
}

// This component makes the label tappable without any picture in it. The id "ID" is reserved for
// pictures and is ignored here, while "OpenGallery" is raised like any other keyword.
TEST_F(LinkClickTest, ATextLabelRaisesNamedLinksAndIgnoresPictureLinks) {
    build(R"(<link="ID">pic</link> <link="Clip">clip</link> <link="OpenGallery">g</link>)",
          Target::TextClick);
    EXPECT_TRUE(label->raycastTarget);
    listen();
    tap(linkAt(0));
    tap(linkAt(1));
    tap(linkAt(2));
    // The visible text is "pic clip g", so index 3 is the blank after "pic", which belongs to no
    // link and raises nothing.
    tap(charAt(3));  // the space between the links
    EXPECT_EQ(raised, (std::vector<std::string>{"Clip", "OpenGallery"}));
    EXPECT_TRUE(urls().empty());
}

}  // namespace
