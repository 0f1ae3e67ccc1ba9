/*
 * Drives the phone's apps by tapping named objects, then compares what the screens show with the
 * story variables, the key-value store and the engine's application state. The constructor starts
 * the scene, and the helpers build object paths and read the social page and its feed. Many tests
 * set a story variable or save a game directly to reach a state quickly, then use the interface
 * for the step under test. Short run() calls between steps let the engine finish what a frame does
 * late, such as removing destroyed objects.
 */
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "SaveSlots/SaveHelper.h"
#include "Scripts/GalleryViewer.h"
#include "Scripts/LoadBackground.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Keyboard.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/content/PhoneSceneFixture.h"

namespace contenttest {
namespace {

namespace ui = engine::ui;

/// Each app of the shipped "Marrowgate Scene", driven through the event system.
class PhoneAppsTest : public PhoneSceneTest {
protected:
    PhoneAppsTest() { start(); }

    engine::KeyValueStore& store() { return engine.service<engine::KeyValueStore>(); }
    // For example, "Bio" gives "Web Pages/", the page's name, then "/Page/Content/Bio". The page's
    // header lies outside Content, so its Back button is tapped by a path of its own.
    static std::string pagePath(const std::string& rest) {
        return std::string("Web Pages/") + Marrowgate::page + "/Page/Content/" + rest;
    }
    // Reads the post on the page itself, not its copy in the home feed.
    std::string likeCount() {
        return get<ui::RichLabel>(pagePath("Posts/") + Marrowgate::post + "/Likes/Like Count")
            .text();
    }
    std::vector<std::string> comments() {
        std::vector<std::string> out;
        engine::SceneObject& list = find(pagePath("Posts/") + Marrowgate::post + "/Comments");
        for (std::size_t i = 0; i < list.childCount(); ++i) {
            // A rebuilt list still holds its old copies, marked for destruction, until the frame
            // ends; counting them would show comments twice. Inactive children are left out
            // because the player does not see them.
            if (!list.child(i).destroyRequested() && list.child(i).activeSelf()) {
                out.push_back(list.child(i).getComponent<ui::RichLabel>()->text());
            }
        }
        return out;
    }
    /// Leaves the page for a freshly built home feed; gives the feed's copy of the post.
    engine::SceneObject& feedCopyOfThePost() {
        // Has to be called with the page open, since the first Back is the page's own; the second
        // leaves the app, and opening it again builds the feed.
        tap(std::string("Web Pages/") + Marrowgate::page + "/Header/Back");
        tap("ZuRoze Screen/Header/Back");
        openApp("ZuRoze");
        run(0.1);
        return find(std::string("ZuRoze Screen/Feed/Content/") + Marrowgate::post);
    }
    void openPage() {
        openApp("ZuRoze");
        tap(std::string(Marrowgate::page) + " Page");
    }
};

TEST_F(PhoneAppsTest, ALikeOnAPostChangesItsCountAndTakingItBackRestoresIt) {
    openPage();
    ASSERT_TRUE(shown(pagePath("Posts/") + Marrowgate::post));
    EXPECT_EQ(likeCount(), std::to_string(Marrowgate::postLikes));
    // Like and Liked are separate buttons: the first adds one, the second takes it back. With n
    // likes shipped, the count reads n, n + 1 and n again.
    tap(pagePath("Posts/") + Marrowgate::post + "/Likes/Like");
    EXPECT_EQ(likeCount(), std::to_string(Marrowgate::postLikes + 1));
    EXPECT_TRUE(variables().getBoolean(std::string("MF.Liked.") + Marrowgate::post));
    tap(pagePath("Posts/") + Marrowgate::post + "/Likes/Liked");
    EXPECT_EQ(likeCount(), std::to_string(Marrowgate::postLikes));
    EXPECT_EQ(errors(), "");
}

TEST_F(PhoneAppsTest, ACommentAppearsOnceTheStoryReachesItsChapter) {
    // Set before the page opens, so the list is first built for a chapter in which the later
    // comment must be absent.
    variables().setNumber("Chapter", 1);
    openPage();
    EXPECT_THAT(
        comments(),
        ::testing::Not(::testing::Contains(::testing::HasSubstr(Marrowgate::laterComment))));
    // Compared with the count after the change: exactly one more shows that the list was rebuilt
    // and not added to a second time.
    const std::size_t before = comments().size();
    // Goes back only as far as the app's feed, from where the page can be tapped again without
    // openApp(). Leaving and entering again lets the page take up the new chapter.
    tap(std::string("Web Pages/") + Marrowgate::page + "/Header/Back");
    variables().setNumber("Chapter", 2);
    tap(std::string(Marrowgate::page) + " Page");
    run(0.1);  // the old copies go at the end of the frame
    EXPECT_EQ(comments().size(), before + 1);
    EXPECT_THAT(comments(), ::testing::Contains(::testing::HasSubstr(Marrowgate::laterComment)));
}

TEST_F(PhoneAppsTest, AGridCellOpensTheViewerAtItsPictureAndAChosenWallpaperComesBack) {
    // Items 0 and 2 are unlocked and item 1 is not, so place and item number differ: item 2 is the
    // second picture shown and must open at index 1.
    variables().setBoolean(Marrowgate::galleryItems[0], true);
    variables().setBoolean(Marrowgate::galleryItems[2], true);
    openApp("Gallery");
    EXPECT_TRUE(shown(Marrowgate::galleryItems[0]));
    EXPECT_FALSE(shown(Marrowgate::galleryItems[1])) << "still locked";
    tap(Marrowgate::galleryItems[2]);
    auto& viewer = get<GalleryViewer>("Viewer");
    ASSERT_TRUE(shown("Viewer"));
    EXPECT_EQ(viewer.currentIndex(), 1) << "the second of the two shown pictures";
    // Kept as a string of its own, so it can still be compared after the scene is loaded again.
    const std::string picture = get<ui::Image>("Viewer/Image").sprite->name();

    // This tap only brings up the confirmation; the wallpaper is compared after the second tap.
    tap("Set Wallpaper");
    ASSERT_TRUE(shown("Confirm Wallpaper")) << errors();
    tap("Confirm Wallpaper");
    EXPECT_EQ(get<ui::Image>("Wallpaper").sprite->name(), picture);
    const std::string key = LoadBackground::WallpaperKey(content::MarrowgateSceneName);
    EXPECT_EQ(store().getString(key), picture);
    // Reads the file itself, because the store's answer above does not show that the choice has
    // reached the disk.
    std::ifstream file(dir_ / "preferences.json");
    std::stringstream saved;
    saved << file.rdbuf();
    EXPECT_THAT(saved.str(), ::testing::HasSubstr(picture)) << "flushed for the next start";

    engine.loadScene(content::MarrowgateSceneName);
    run(0.5);
    EXPECT_EQ(get<ui::Image>("Wallpaper").sprite->name(), picture);
    EXPECT_EQ(errors(), "");
}

TEST_F(PhoneAppsTest, ASaveMadeInTheSavePanelLoadsInTheLoadPanel) {
    // A marker for the load: it is saved with this text and changed afterwards, so only a load
    // that restores the variables can bring it back.
    variables().setText("CurrentStage", "Saved here");
    openApp("Settings");
    tap("Save Row/Save");
    ASSERT_TRUE(shown("Save Game"));
    // In the save panel the tap on a slot is all it takes to save; in the load panel below it only
    // selects, and Load does the rest.
    tap("Save Game/Slots/Content/Slot 1/Slot Button");
    run(0.2);
    tap("Save Game/Header/Back");
    variables().setText("CurrentStage", "Later");

    tap("Load Row/Load");
    ASSERT_TRUE(shown("Load Game"));
    run(0.1);
    tap("Load Game/Slots/Content/Slot 1/Slot Button");
    tap("Load Game/Load");
    run(0.2);
    EXPECT_EQ(variables().getText("CurrentStage"), "Saved here");
    EXPECT_FALSE(shown("Load Game")) << "back on the home screen";
    EXPECT_EQ(errors(), "");
}

TEST_F(PhoneAppsTest, ResetBehindItsConfirmationEmptiesTheStore) {
    auto& saves = *engine.findFirst<SaveHelper>();
    // The store is filled with a save, a volume and a wallpaper, so the reset has one of each kind
    // to clear.
    saves.SaveGame(3);
    run(0.1);
    ASSERT_TRUE(saves.HasAnySavedGame());
    openApp("Settings");
    // Moving the slider is what writes MasterVolume; the hasKey check before the confirmation
    // relies on it.
    get<ui::Slider>("Master Volume").setValue(0.3f);
    store().setString(LoadBackground::WallpaperKey(content::MarrowgateSceneName), "Gallery_kite");
    tap("Reset Row/Reset");
    ASSERT_TRUE(shown("Reset"));
    EXPECT_TRUE(store().hasKey("MasterVolume")) << "nothing happens before the confirmation";
    tap("Reset Everything");
    EXPECT_FALSE(saves.HasAnySavedGame());
    // The settings screen reloads from the empty store, and its sliders store their defaults.
    EXPECT_FLOAT_EQ(store().getFloat("MasterVolume", -1.0f), 1.0f);
    EXPECT_FALSE(store().hasKey(LoadBackground::WallpaperKey(content::MarrowgateSceneName)));
    // The wallpaper on screen has to return to the default at once, without the scene being loaded
    // again.
    EXPECT_EQ(get<ui::Image>("Wallpaper").sprite->name(), Marrowgate::defaultWallpaper);
    EXPECT_EQ(errors(), "");
}

TEST_F(PhoneAppsTest, TheFullScreenSwitchListensOnceAndItsFirstShowingChangesNoWindow) {
    auto& app = engine.application();
    // Set before Settings opens, so the switch meets this mode at its first showing.
    app.setFullScreenMode(engine::FullScreenMode::MaximizedWindow);
    openApp("Settings");
    auto& toggle = get<ui::Toggle>("Full Screen");
    EXPECT_TRUE(toggle.isOn()) << "a maximized window shows as full screen";
    // Turning the switch on to match the window must not count as a user's change, which would
    // alter the mode and write the key checked next.
    EXPECT_EQ(app.fullScreenMode(), engine::FullScreenMode::MaximizedWindow);
    EXPECT_FALSE(store().hasKey("FullscreenMode"));

    // Counts matching lines over the whole log at each call. A listener added twice would react
    // twice to one tap, so the count after the tap shows that there is just one.
    const auto logged = [this] {
        int lines = 0;
        for (const auto& entry : engine.log().entries()) {
            lines += entry.message.starts_with("Current Fullscreen Mode");
        }
        return lines;
    };
    tap("Full Screen");
    EXPECT_FALSE(toggle.isOn());
    EXPECT_EQ(get<ui::RichLabel>("Full Screen State").text(), "Off");
    EXPECT_EQ(app.fullScreenMode(), engine::FullScreenMode::Windowed);
    EXPECT_EQ(logged(), 1) << "one listener, one store";
    EXPECT_EQ(store().getInt("FullscreenMode"), 3);
}

TEST_F(PhoneAppsTest, TheUiScaleSliderMakesTextBiggerToTheRightAndKeepsTheStoredMeaning) {
    openApp("Settings");
    auto& slider = get<ui::Slider>("Text Size");
    auto& scaler = *find("Phone").getComponent<ui::CanvasScaler>();
    slider.setValue(0.0f);
    // Holds the height at value 0, and the next one the height at value 1. As the slider runs from
    // right to left, value 0 lies at its right end, where 450 gives the biggest text.
    const float left = scaler.referenceResolution.y;
    slider.setValue(1.0f);
    const float right = scaler.referenceResolution.y;
    // The fallback of -1 tells a missing key from a stored 1.
    EXPECT_FLOAT_EQ(store().getFloat("scale", -1.0f), 1.0f);
    EXPECT_EQ(slider.direction, ui::SliderDirection::RightToLeft);
    EXPECT_EQ(left, 450.0f) << "stored 0: the shortest reference height, the biggest text";
    EXPECT_EQ(right, 750.0f);
}

TEST_F(PhoneAppsTest, EscapeGoesBackOneScreenAtATime) {
    openApp("Messages");
    tap(std::string(Marrowgate::firstContact) + "_Chat");
    run(1.0);
    ASSERT_TRUE(shown("Chat Screen"));
    // The key is held for one frame and released for another, so the engine sees each call as a
    // new press.
    auto press = [this] {
        ui::Keyboard::of(engine).keyDown(ui::Key::Escape);
        run(1.0 / 60.0);
        ui::Keyboard::of(engine).keyUp(ui::Key::Escape);
        run(1.0 / 60.0);
    };
    press();
    EXPECT_FALSE(shown("Chat Screen"));
    EXPECT_TRUE(shown("Messages Screen"));
    EXPECT_FALSE(runtime().isConversationActive()) << "left through the chat's own Back";
    press();
    EXPECT_FALSE(shown("Messages Screen"));
    // One press more than the two screens opened: the home screen must be showing after it, so
    // going back ends there.
    press();
    EXPECT_TRUE(shown("Home Screen"));
    EXPECT_EQ(errors(), "");
}

TEST_F(PhoneAppsTest, AnInlinePictureInABubbleOpensInTheViewer) {
    openApp("Messages");
    tap(std::string(Marrowgate::firstContact) + "_Chat");
    run(1.0);
    // A bubble as the chat makes them, showing one of the gallery's pictures inline.
    engine::SceneObject& bubble =
        engine.instantiate(*chat().npcMessageTemplate, &find("Chat Screen/Messages/Content"));
    // Activated explicitly, so the test does not depend on whether the template itself is active.
    bubble.setActive(true);
    auto& text = *bubble.findChild("Text")->getComponent<ui::RichLabel>();
    // The link encloses only the picture, so the tap has to land on the picture and not on the
    // words after it.
    text.setText(R"(<link="ID"><sprite="boardwalk" index=0></link> the pier)");
    run(0.1);
    ASSERT_FALSE(text.subMeshes().empty()) << "the picture is drawn from the gallery's file";
    const ui::Rect rect = text.rectTransform().screenRect();
    // The picture comes first in the text, so the tap goes 8 in from the left edge and 8 below the
    // top, with y growing upward: a rectangle with xMin 100 and yMax 500 is tapped at (108, 492).
    tapAt({rect.xMin() + 8.0f, rect.yMax() - 8.0f});
    ASSERT_TRUE(shown("Viewer"));
    EXPECT_NE(get<ui::Image>("Viewer/Image").sprite, nullptr);
}

TEST_F(PhoneAppsTest, AMousePointerRestingOnAnAppIconLiftsIt) {
    // Closes the first-launch notice, which would otherwise lie over the icon and take the
    // pointer.
    tap("OK");
    // A reference to the live scale, so each check below reads the value left by the latest frame.
    auto& icon = find("Gallery App").getComponent<ui::RectTransform>()->localScale;
    auto& events = ui::EventSystem::of(engine);
    events.pointerMove(ui::EventSystem::MousePointerId, centreOf("Gallery App"));
    run(1.0 / 60.0);
    EXPECT_FLOAT_EQ(icon, 1.08f);
    // Any place off the icon would do; the pointer only moves and never presses.
    events.pointerMove(ui::EventSystem::MousePointerId, centreOf("Title"));
    run(1.0 / 60.0);
    EXPECT_FLOAT_EQ(icon, 1.0f);
}

TEST_F(PhoneAppsTest, APagesFilledLineAndTheFeedsCopiesFollowTheStory) {
    openPage();
    EXPECT_THAT(get<ui::RichLabel>(pagePath("Widgets/Expression 1")).text(),
                ::testing::StartsWith(Marrowgate::filledLine));
    // Liked on the page before the feed is built again, so the copy can show the new count only if
    // the like is kept outside the page's own objects.
    tap(pagePath("Posts/") + Marrowgate::post + "/Likes/Like");
    engine::SceneObject& copy = feedCopyOfThePost();
    EXPECT_EQ(copy.findChild("Likes/Like Count")->getComponent<ui::RichLabel>()->text(),
              std::to_string(Marrowgate::postLikes + 1))
        << "the feed's copy shows the page's like";
}

TEST_F(PhoneAppsTest, APagesTextsAndTheFeedsCopiesFollowTheLanguage) {
    using ::testing::HasSubstr;
    // Set before the page opens, because which comments it lists depends on the chapter.
    variables().setNumber("Chapter", 2);
    openPage();
    const std::string post = pagePath("Posts/") + Marrowgate::post;
    EXPECT_THAT(get<ui::RichLabel>(post + "/Text").text(), HasSubstr("bridge cables"));
    // Switched while the page is open: its texts must change in place, without the page being left
    // and entered again.
    runtime().setLanguage("sr");
    run(0.1);
    EXPECT_THAT(get<ui::RichLabel>(post + "/Text").text(), HasSubstr("užad mosta"));
    EXPECT_THAT(get<ui::RichLabel>(pagePath("Bio")).text(), HasSubstr("Fotografije i vesti"));
    EXPECT_THAT(comments(), ::testing::Contains(HasSubstr("Magla je dobra za ribu")));
    // Checks that the English comment is gone too, as a rebuild that kept the old list would pass
    // the line above.
    EXPECT_THAT(comments(), ::testing::Not(::testing::Contains(HasSubstr("Fog's good"))));
    engine::SceneObject& copy = feedCopyOfThePost();
    EXPECT_THAT(copy.findChild("Text")->getComponent<ui::RichLabel>()->text(),
                HasSubstr("užad mosta"));
    EXPECT_EQ(errors(), "");
}

TEST_F(PhoneAppsTest, TheStoreLinkOpensTheScenesStorePage) {
    openApp("Settings");
    tap("Rate the Game Row/Rate the Game");
    // The whole list is compared, so the tap must open this page once and nothing else.
    EXPECT_THAT(engine.application().openedUrls(),
                ::testing::ElementsAre("https://store.steampowered.com/search/?term=phonestory"));
}

TEST_F(PhoneAppsTest, TheLoadPanelDeletesTheSelectedSave) {
    auto& saves = *engine.findFirst<SaveHelper>();
    saves.SaveGame(2);
    run(0.1);
    ASSERT_TRUE(saves.IsGameSavedInSlot(2));
    openApp("Settings");
    tap("Load Row/Load");
    run(0.1);
    // Delete acts on the selected slot, so the slot has to be tapped first.
    tap("Load Game/Slots/Content/Slot 2/Slot Button");
    tap("Load Game/Delete");
    EXPECT_FALSE(saves.IsGameSavedInSlot(2));
}

TEST_F(PhoneAppsTest, TheScenesEndShowsTheNextSceneAndItsButtonLoadsIt) {
    EXPECT_FALSE(shown("End Card"));
    // Ends the scene by its variable instead of playing the story through; the run after it gives
    // the scene time to notice.
    variables().setBoolean(Marrowgate::endVariable, true);
    run(1.0);
    ASSERT_TRUE(shown("End Card"));
    EXPECT_THAT(get<ui::RichLabel>("End Card/Message").text(),
                ::testing::HasSubstr(Marrowgate::nextScene));
    tap("End Card/Continue");
    run(0.5);
    EXPECT_EQ(engine.activeScene().name(), Marrowgate::nextScene);
    EXPECT_TRUE(shown("Home Screen"));
}

TEST_F(PhoneAppsTest, TheMusicAppSkipsShufflesAndPauses) {
    openApp("Music");
    run(1.0);
    auto& source = get<engine::AudioSource>("Music");
    EXPECT_EQ(get<ui::RichLabel>("Now Playing").text(), source.clip()->name());
    // One tap must read Off, so shuffle is on when the scene starts.
    tap("Shuffle");
    EXPECT_EQ(get<ui::RichLabel>("Shuffle/State").text(), "Shuffle: Off");
    // A copy of the name, which still holds the old track after Skip has changed the clip.
    const std::string first = source.clip()->name();
    tap("Skip");
    run(2.0);
    EXPECT_NE(source.clip()->name(), first);
    tap("Pause");
    EXPECT_FALSE(source.isPlaying());
    // The label names what the next tap will do, so it reads "Play" while the music is paused.
    EXPECT_EQ(get<ui::RichLabel>("Pause/State").text(), "Play");
    tap("Pause");
    EXPECT_TRUE(source.isPlaying());
}

}  // namespace
}  // namespace contenttest
