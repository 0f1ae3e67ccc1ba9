/*
 * Checks what a click on the link button passes to the platform and what is logged when nothing
 * opens. Opened addresses are read back from the application's list, so no browser is needed.
 */
#include "LinkButton.h"

#include "GameFixture.h"
#include "engine/ui/UiBuilder.h"

namespace {

using engine::Ref;
namespace ui = engine::ui;

class LinkButtonTest : public gametest::GameFixture {
protected:
    Ref<LinkButton> link;
    Ref<ui::Button> button;

    LinkButtonTest() {
        scene("Main", [this](engine::Engine& e) {
            auto& canvas = ui::makeCanvas(e);
            auto& b = ui::makeButton(canvas, {.name = "Store", .text = "Store"});
            auto& l = b.object().addComponent<LinkButton>();
            b.onClick.bind(l, &LinkButton::openSteam);
            link = l;
            button = b;
        });
        // Lets a frame pass after the scene is built, before a test clicks.
        frame();
    }
    const std::vector<std::string>& opened() { return engine.application().openedUrls(); }
};

TEST_F(LinkButtonTest, AClickOpensTheStorePageByDefault) {
    button->onClick.invoke();
    ASSERT_EQ(opened().size(), 1u);
    EXPECT_EQ(opened()[0], LinkButton::DefaultGameURL);
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    EXPECT_EQ(opened()[0].rfind("https://", 0), 0u);
}

TEST_F(LinkButtonTest, WhatReachesTheBrowser) {
    struct Case {
        const char* url;
        bool opened;
        const char* warning;
    };
    const Case cases[] = {
        {"https://example.org/game", true, nullptr},
        {"", false, "Discussion URL is not set!"},
        // Not empty, so it goes to the platform, which opens only web addresses.
        {" ", false, "refused to open ' '"},
        {"file:///etc/passwd", false, "refused to open"},
        {"javascript:alert(1)", false, "refused to open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // The list keeps growing over the cases, so each one is judged by its increase.
        const std::size_t before = opened().size();
        // Otherwise a warning from an earlier case could satisfy this one.
        log().clear();
        link->gameURL = c.url;
        link->openSteam();
        EXPECT_EQ(opened().size(), before + (c.opened ? 1 : 0));
        if (c.warning != nullptr) {
            EXPECT_TRUE(log().contains(engine::LogLevel::Warning, c.warning));
        }
        // Only the empty string counts as unset; a single space must not give this message.
        EXPECT_EQ(log().contains("Discussion URL is not set!"), std::string(c.url).empty());
    }
}

}  // namespace
