/*
 * Runs the chat, alert and page screens against a small scene that is written to disk as JSON for
 * each test. The fixture writes the scene's two files, registers their directory and starts the
 * scene by name, in that order. The tests then act through taps, drags and wheel turns, step time
 * forward, and compare screen rectangles, label texts and active states. Rectangles have y growing
 * upward and shift as the list scrolls, so the helpers read them afresh on each call.
 */
#include <fstream>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content/phonekit/ChatActivity.h"
#include "content/phonekit/SceneCatalog.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/ui/ScrollView.h"
#include "tests/content/PhoneSceneFixture.h"

namespace contenttest {
namespace {

namespace ui = engine::ui;

constexpr const char* SceneName = "Kit Test Scene";
constexpr int Lines = 200;

/// A small scene of the kit's own beside the shipped ones: a chat of 200 lines whose first
/// three carry links, and a contact whose line comes after a delay with an alert.
void writeScene(const std::filesystem::path& dir) {
    // Entry 0 has no text and only leads to entry 1. It stands first without a comma, so each
    // entry added in the loop can begin with one.
    std::string entries = R"({"id": 0, "links": [1]})";
    for (int i = 1; i <= Lines; ++i) {
        std::string text = fmt::format("Line {}", i);
        if (i == 1) {
            // The backslashes stay in the raw string, so the file holds escaped quotes and the
            // link tag fits inside a JSON string.
            text = R"(<link=\"Lighthouse\">The old lighthouse</link>)";
        } else if (i == 2) {
            text = R"(<link=\"OpenGallery\">Open the gallery</link>)";
        } else if (i == 3) {
            text = R"(<link=\"https://example.org/pier\">The pier's page</link>)";
        }
        entries += fmt::format(R"(, {{"id": {}, "text": "{}"{}}})", i, text,
                               i < Lines ? fmt::format(R"(, "links": [{}])", i + 1) : "");
    }
    // The json delimiter is needed because the script's text holds a closing parenthesis followed
    // by a quote, which would end a plain raw string. The entries go in as an argument, so their
    // own braces are not read as format fields.
    std::ofstream(dir / "kittest.json") << fmt::format(R"json({{
  "version": 1,
  "actors": [{{"id": 1, "name": "Me", "isPlayer": true}}, {{"id": 2, "name": "Long"}},
             {{"id": 3, "name": "Mara"}}],
  "variables": [{{"name": "Conversation", "type": "text"}}, {{"name": "MF.Mara", "type": "boolean"}}],
  "conversations": [
    {{"id": 1, "title": "Long", "actor": 2, "entries": [{}]}},
    {{"id": 2, "title": "Mara", "actor": 3, "entries": [
      {{"id": 0, "links": [1]}},
      {{"id": 1, "text": "Are you near the lighthouse?", "delay": 2,
        "script": "ShowAlert(\"Long: the lighthouse is lit\")", "links": [2, 3]}},
      {{"id": 2, "actor": 1, "text": "On my way."}},
      {{"id": 3, "actor": 1, "text": "Not yet."}}]}}
  ]
}})json",
                                                       entries);
    // This text does not pass through fmt, so its braces are single. The alert keyword must stay a
    // part of the ShowAlert text above, and its multimedia must name an item listed here, or the
    // routing test loses its target.
    std::ofstream(dir / "kittest.scene.json") << R"({
  "scene": "Kit Test Scene",
  "wallpapers": {"default": "plain"},
  "contacts": [{"key": "Long"}, {"key": "Mara"}],
  "gallery": [{"unlockVariable": "Gallery.One", "picture": "one"}],
  "multimedia": [{"name": "Lighthouse", "text": "Lit again."}],
  "fanSite": {"pages": [{"name": "Mara", "widgets": [{"name": "Mara.Note", "text": "Mara follows you"}]}]},
  "alerts": [{"keyword": "lighthouse is lit", "multimedia": "Lighthouse"}]
})";
}

class PhoneChatTest : public PhoneSceneTest {
protected:
    PhoneChatTest() {
        sceneDir_ = dir_ / "story";
        std::filesystem::create_directories(sceneDir_);
        writeScene(sceneDir_);
        content::SceneCatalog::registerScenes(engine, sceneDir_);
        start(SceneName);
    }

    void openChat(const std::string& contact) {
        openApp("Messages");
        tap(contact + "_Chat");
    }
    ui::ScrollView& list() { return get<ui::ScrollView>("Chat Screen/Messages"); }
    ui::Rect viewport() {
        return find("Chat Screen/Messages").getComponent<ui::RectTransform>()->screenRect();
    }
    // Index 0 is the oldest line. An index past the end makes at() throw, which ends the test
    // there.
    ui::Rect bubble(std::size_t index) {
        return chat().messages().at(index)->getComponent<ui::RectTransform>()->screenRect();
    }
    // Compares the vertical extent only and allows half a unit of slack: for an outer range of 0
    // to 800, an inner bottom at -0.4 passes and one at -0.6 does not.
    static bool inside(const ui::Rect& outer, const ui::Rect& inner) {
        return inner.yMin() >= outer.yMin() - 0.5f && inner.yMax() <= outer.yMax() + 0.5f;
    }
    /// A point on the first line of bubble `index`'s text.
    ui::Vec2 onText(std::size_t index) {
        const ui::Rect text = chat()
                                  .messages()
                                  .at(index)
                                  ->findChild("Text")
                                  ->getComponent<ui::RectTransform>()
                                  ->screenRect();
        return {text.xMin() + 20.0f, text.yMax() - 10.0f};
    }

    std::filesystem::path sceneDir_;
};

TEST_F(PhoneChatTest, AChatOfTwoHundredLinesKeepsTheNewestInViewAndScrollsBack) {
    runtime().displaySettings.subtitleCharsPerSecond = 999.0;
    openChat("Long");
    std::size_t seen = 0;
    // The limit of 400 frames, about 6.7 seconds, makes a stalled chat fail the size check below
    // instead of looping forever. It allows two frames a line on average.
    for (int frame = 0; frame < 400 && seen < static_cast<std::size_t>(Lines); ++frame) {
        run(1.0 / 60.0);
        const std::size_t count = chat().messages().size();
        // When the count goes from 4 to 5 nothing is checked in that frame; if it is still 5 in
        // the next one, bubble 4 is checked.
        if (count > 0 && count == seen) {
            // A frame after each arrival the newest bubble is sized and in sight.
            EXPECT_TRUE(inside(viewport(), bubble(count - 1))) << "after line " << count;
        }
        seen = count;
    }
    run(0.2);
    ASSERT_EQ(chat().messages().size(), static_cast<std::size_t>(Lines));
    EXPECT_TRUE(inside(viewport(), bubble(Lines - 1)));
    // More than 5000 over 200 bubbles is over 25 units each on average, which bubbles laid on top
    // of each other would not reach.
    EXPECT_GT(list().maxOffset(), 5000.0f) << "every bubble takes its own room";

    const float end = list().offset();
    const ui::Rect view = viewport();
    drag({view.center().x, view.yMax() - 100.0f}, {view.center().x, view.yMin() + 100.0f});
    EXPECT_LT(list().offset(), end) << "a finger moving down shows older lines";
    // No frame runs between these turns, and the offset must stop at exactly 0 however many of
    // them are left over.
    for (int i = 0; i < 200; ++i) {
        ui::EventSystem::of(engine).scroll(view.center(), {0.0f, 1.0f});
    }
    run(1.0 / 60.0);
    EXPECT_FLOAT_EQ(list().offset(), 0.0f);
    EXPECT_TRUE(inside(viewport(), bubble(0))) << "the wheel goes back to the first line";
    EXPECT_EQ(errors(), "");
}

TEST_F(PhoneChatTest, LinksInBubblesOpenTheirTargetsAndAClippedBubbleTakesNoTap) {
    runtime().displaySettings.subtitleCharsPerSecond = 999.0;
    openChat("Long");
    run(6.0);
    list().setOffset(0.0f);
    // The frame lets the bubbles take their new places before onText reads them.
    run(1.0 / 60.0);

    tapAt(onText(0));
    EXPECT_TRUE(shown("Lighthouse")) << "any other link opens its multimedia panel";
    // Each opened screen is closed before the next tap, so that tap lands on the chat again.
    tap("Lighthouse/Header/Back");
    tapAt(onText(1));
    EXPECT_TRUE(shown("Gallery Screen")) << "OpenGallery";
    tap("Gallery Screen/Header/Back");
    tapAt(onText(2));
    EXPECT_THAT(engine.application().openedUrls(),
                ::testing::ElementsAre("https://example.org/pier"));

    // Scrolled just past the first bubble, it lies under the header, clipped away.
    list().setOffset(
        -chat().messages().at(1)->getComponent<ui::RectTransform>()->anchoredPosition.y);
    run(1.0 / 60.0);
    // These two give the last check its meaning: the point is above the viewport yet still on the
    // screen, so a tap that opens nothing is due to clipping and not to a miss.
    ASSERT_GT(onText(0).y, viewport().yMax());
    ASSERT_LT(onText(0).y, static_cast<float>(engine.application().screenHeight()));
    tapAt(onText(0));
    EXPECT_FALSE(shown("Lighthouse"));
    EXPECT_EQ(errors(), "");
}

TEST_F(PhoneChatTest, ADelayedLineShowsTypingAndItsAlertRingsAndRoutesByTheScenesRule) {
    openChat("Mara");
    run(0.5);
    EXPECT_TRUE(shown("Chat Screen/Typing")) << "the contact's line waits out its delay";
    auto& sound = get<engine::AudioSource>("Message Sound");
    EXPECT_FALSE(sound.isPlaying());
    // The line's delay is 2 seconds, so the limit of 3 leaves room to spare. Stopping at the frame
    // of arrival lets the sound and the banner be checked while they are fresh.
    runUntil([this] { return chat().messages().size() == 1; }, 3.0);
    run(1.0 / 60.0);
    EXPECT_FALSE(shown("Chat Screen/Typing"));
    ASSERT_EQ(chat().messages().size(), 1u);
    EXPECT_TRUE(sound.isPlaying()) << "a message arrived";
    ASSERT_TRUE(shown("Alert"));
    EXPECT_EQ(get<ui::RichLabel>("Alert/App Name").text(), "<b>Messages</b>  now");
    const ui::Rect banner = find("Alert").getComponent<ui::RectTransform>()->screenRect();
    EXPECT_GT(banner.yMin(), engine.application().screenHeight() * 0.8f) << "at the top";

    run(1.0 / 60.0);
    // The contact list follows: the last line with its time, and the alert's contact unread.
    EXPECT_EQ(get<ui::RichLabel>("Mara_Chat/Last Message").text(), "Are you near the lighthouse?");
    EXPECT_EQ(get<ui::RichLabel>("Mara_Chat/Time").text(), "21:40");
    // The alert was raised by a line in Mara's chat, but its text begins with "Long:", so the
    // unread mark belongs to Long.
    EXPECT_TRUE(find("Long_Chat/Badge").activeSelf());
    EXPECT_EQ(get<ui::RichLabel>("Long_Chat/Badge/Count").text(), "1");
    EXPECT_FALSE(find("Mara_Chat/Badge").activeSelf()) << "read while it is open";

    // The banner's text contains the scene's keyword "lighthouse is lit", and that rule names the
    // Lighthouse panel.
    tap("Alert");
    EXPECT_TRUE(shown("Lighthouse")) << "the scene's own rule comes first";
    EXPECT_FALSE(shown("Alert"));
    EXPECT_EQ(errors(), "");
}

TEST_F(PhoneChatTest, TheComposerTakesRoomOnlyWhileItOffersReplies) {
    openChat("Mara");
    run(0.5);
    EXPECT_NEAR(viewport().yMin(), 0.0f, 0.5f)
        << "while the contact types the list reaches the foot";
    // Entry 1 links to entries 2 and 3, both spoken by the player, so replies are offered once its
    // 2 second delay is over.
    runUntil([this] { return shown("Chat Screen/Composer/Responses"); }, 5.0);
    run(1.0 / 60.0);
    const ui::Rect composer =
        find("Chat Screen/Composer").getComponent<ui::RectTransform>()->screenRect();
    EXPECT_GT(composer.height, 100.0f);
    EXPECT_NEAR(viewport().yMin(), composer.yMax(), 0.5f) << "the list ends where it begins";
    EXPECT_TRUE(inside(viewport(), bubble(chat().messages().size() - 1)));

    // The chosen entry has no links of its own, so no further replies follow and the composer
    // stays away.
    tap("Chat Screen/Composer/Responses/Response 1");
    run(0.5);
    EXPECT_FALSE(shown("Chat Screen/Composer/Responses"));
    EXPECT_NEAR(viewport().yMin(), 0.0f, 0.5f) << "a reply made, the room is the list's again";
}

TEST_F(PhoneChatTest, APagesLineShowsWhileItsGroupsVariableIsTrue) {
    openApp("ZuRoze");
    tap("Mara Page");
    EXPECT_FALSE(shown("Mara/Page/Content/Widgets/Mara.Note"));
    // The page is left and opened again around the change, so this covers what a page shows on
    // opening, not an update while it is open.
    tap("Mara/Header/Back");
    variables().setBoolean("MF.Mara", true);
    tap("Mara Page");
    EXPECT_TRUE(shown("Mara/Page/Content/Widgets/Mara.Note"));
}

}  // namespace
}  // namespace contenttest
