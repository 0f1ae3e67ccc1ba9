/*
 * Taps an alert banner and checks what opens for the text it shows. The router tries its custom
 * rules first, then the web pages, then the gallery, and last the contacts, matched by the part of
 * their name before the underscore. Each contact button records its name in `opened`, and so does
 * the event raised before a chat, so the result of a tap is the order in which things fired. Pages
 * and the gallery open by becoming active and leave that list empty.
 */
#include "Scripts/AlertClickRouter.h"

#include "PhoneScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace {

using engine::Ref;
using engine::SceneObject;
namespace ui = engine::ui;

class AlertRouterTest : public gametest::PhoneFixture {
protected:
    std::vector<std::string> opened;
    Ref<AlertClickRouter> router;
    Ref<ui::RichLabel> message, sender;
    Ref<SceneObject> contacts, dreams, pages, gallery;

    AlertRouterTest() {
        buildPhone([this](engine::Engine& e) {
            contacts = ui::makePanel(*canvas, {.name = "Contacts"}).object();
            // Dream contacts, pages and gallery start inactive: the first to show that contacts
            // under an inactive root are still found, the others so that opening them can be seen.
            dreams = ui::makePanel(*canvas, {.name = "Dream Contacts", .active = false}).object();
            pages = ui::makePanel(*canvas, {.name = "Web Pages", .active = false}).object();
            for (const char* page : {"AnnaFan", "Bobby"}) {
                ui::makePanel(*pages, {.name = page, .active = false});
            }
            gallery = ui::makePanel(*canvas, {.name = "Gallery", .active = false}).object();
            auto& bannerObject = ui::makePanel(*canvas, {.name = "Banner"}).object();
            message = ui::makeRichLabel(bannerObject, {.name = "Message"});
            sender = ui::makeRichLabel(bannerObject, {.name = "Sender"});
            router = bannerObject.addComponent<AlertClickRouter>();
            // The order of the roots matters, since it settles ties between contacts that are
            // otherwise equal.
            router->contactRoots = {contacts, dreams};
            router->webPagesRoot = pages;
            router->galleryObject = gallery;
            router->beforeOpenChat.addListener([this] { opened.push_back("before chat"); });
            (void)e;
        });
        frame();
    }

    // Records the full name, such as "Anna_Chat", although the router matches only "Anna". The
    // button's own active flag can be set apart from that of its root.
    ui::Button& contact(SceneObject& root, const std::string& name, bool active = true) {
        auto& b = ui::makeButton(root, {.name = name, .active = active});
        b.onClick.addListener([this, name] { opened.push_back(name); });
        return b;
    }
    /// Taps the banner showing `text` in its message label; what was opened.
    std::vector<std::string> tap(const std::string& text, const std::string& senderText = "") {
        // Cleared first so that the result holds this tap alone. Both labels are set each time, so
        // no sender from an earlier tap remains.
        opened.clear();
        message->setText(text);
        sender->setText(senderText);
        ui::PointerEventData data;
        router->onPointerClick(data);
        return opened;
    }
};

using Opened = std::vector<std::string>;

TEST_F(AlertRouterTest, CreationAddsATransparentImageOnlyWhenTheBannerHasNoGraphic) {
    // The banner was made with labels but no image, so the image found here is the one the router
    // added.
    auto* image = router->object().getComponent<ui::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->color.a, 0.0f);
    EXPECT_EQ(runtime().displaySettings.minAlertSeconds, 5.0);
}

TEST_F(AlertRouterTest, TheContactNamedLastAsAWholeWordWins) {
    contact(*contacts, "Anna_Chat");
    contact(*contacts, "Bob_Chat");
    contact(*contacts, "Dr._Chat");
    struct Case {
        const char* text;
        Opened expected;
    };
    // The start of a key's last match decides: in "Bob told Anna about Bob", Bob at 20 beats Anna
    // at 9. Digits and underscores belong to a word, so "Anna_2" does not match. "Dr." ends in a
    // full stop, and a space after it makes no word boundary; in "Dr.Bob" there is one, but Bob
    // starts later. The Roman numeral sign ends a word while the combining accent continues it,
    // which leaves Anna.
    const Case cases[] = {
        {"Anna, Bob wants to talk", {"before chat", "Bob_Chat"}},
        {"Bob told Anna about Bob", {"before chat", "Bob_Chat"}},
        {"ANNA says hi", {"before chat", "Anna_Chat"}},
        {"Anna's photo", {"before chat", "Anna_Chat"}},
        {"Annabel and Anna_2 and Anna2", {}},
        {"<b>Anna</b> wrote", {"before chat", "Anna_Chat"}},
        {"Ask Dr. now", {}},
        {"Dr.Bob", {"before chat", "Bob_Chat"}},
        {"Anna\u216B and Bob\u0301", {"before chat", "Anna_Chat"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tap(c.text), c.expected) << c.text;
    }
}

TEST_F(AlertRouterTest, TiesGoToTheActiveContactThenToTheFirstFound) {
    contact(*contacts, "Anna_Old", false);
    contact(*dreams, "Anna_New", true);  // active itself under an inactive root
    EXPECT_EQ(tap("Anna wrote"), (Opened{"before chat", "Anna_New"}));
    // Equal to "Anna_New" in position and activity, so the one found earlier keeps the tap.
    contact(*dreams, "Anna_Newer", true);
    EXPECT_EQ(tap("Anna wrote"), (Opened{"before chat", "Anna_New"}));
    contact(*contacts, "Anna Lee_x");
    EXPECT_EQ(tap("Anna Lee wrote"), (Opened{"before chat", "Anna Lee_x"}))
        << "both keys stand at index 0: the first active one in root, then sibling order wins";
}

TEST_F(AlertRouterTest, ButtonsThatAreNotInteractableOrMissingAndEmptyKeysNeverMatch) {
    contact(*contacts, "Anna_Chat").setInteractable(false);
    ui::makePanel(*contacts, {.name = "Bob_NoButton"});
    // Nothing stands before the underscore, so the key is empty; without a check it would be found
    // in any text.
    contact(*contacts, "_x");
    EXPECT_EQ(tap("Anna and Bob and x"), Opened{});
    EXPECT_TRUE(log().contains("no matching target"));
}

TEST_F(AlertRouterTest, RulesPagesAndGalleryComeFirstInThatOrder) {
    contact(*contacts, "Anna_Chat");
    router->customRules.resize(2);
    router->customRules[0].keyword = "mom";
    router->customRules[0].onClick.addListener([this] { opened.push_back("rule mom"); });
    // The second rule gets a keyword but no listener. It still takes the "Anna" text, so the Anna
    // contact below it is not opened.
    router->customRules[1].keyword = "Anna";
    EXPECT_EQ(tap("A moment, Anna"), Opened{"rule mom"}) << "keywords are substrings";
    EXPECT_EQ(tap("Anna is here"), Opened{}) << "a rule without listeners still ends routing";
    router->customRules.clear();

    // The text names Bobby first, but the order of the pages decides, not the order of the words.
    EXPECT_EQ(tap("ZuRoze: Bobby liked AnnaFan"), Opened{});
    EXPECT_TRUE(pages->activeSelf());
    EXPECT_TRUE(pages->findChild("AnnaFan")->activeSelf()) << "the first page in sibling order";
    EXPECT_FALSE(pages->findChild("Bobby")->activeSelf());

    EXPECT_EQ(tap("ZuRoze: Anna posted a photo"), (Opened{"before chat", "Anna_Chat"}))
        << "no page named: the contacts decide";
    EXPECT_EQ(tap("Anna added a photo to your gallery"), Opened{});
    EXPECT_TRUE(gallery->activeSelf());
}

TEST_F(AlertRouterTest, SecondAttemptOnTheJoinedLabelsBlankTextsAndTheLogLine) {
    contact(*contacts, "Bob_Chat");
    // With the message label set as the alert text, the first attempt sees only "New message". The
    // second one joins it with the sender to "New message from Bob" and finds the contact.
    router->alertText = message;
    EXPECT_EQ(tap("New message", "from Bob"), (Opened{"before chat", "Bob_Chat"}));
    log().clear();
    // Ten seconds is long enough that the alert can vanish during the test only because a tap hid
    // it.
    chat->showAlert("still up", 10);
    tap("   ", "Bob");
    EXPECT_TRUE(chat->isAlertVisible()) << "a blank text does nothing at all";
    EXPECT_TRUE(log().entries().empty());

    // A tap that finds no target still hides the alert, and it logs each root and contact with the
    // reason for the miss, even without verbose logs.
    tap("Nobody", "at all");
    EXPECT_FALSE(chat->isAlertVisible());
    ASSERT_FALSE(log().entries().empty());
    EXPECT_EQ(log().entries().back().message,
              "[AlertClickRouter] 'Nobody at all' -> no matching target\n"
              "Root: Contacts (active: True)\n"
              "  Bob_Chat: active=True, button=True, interactable=True, key='Bob', inText=False\n"
              "Root: Dream Contacts (active: False)\n");

    // Successful taps are logged only with this switch on.
    router->verboseLogs = true;
    tap("Bob?");
    EXPECT_TRUE(log().contains("'Bob?' -> handled"));
    router->contactRoots.clear();
    tap("Bob?");
    EXPECT_TRUE(log().contains("no matching target\nContact Roots is empty."));
}

TEST_F(AlertRouterTest, UnicodeSpacesAreBlankAlertsAndAreTrimmedFromContactKeys) {
    // The key is trimmed after the name is cut at the underscore, so the ideographic space before
    // "_Chat" goes as well.
    contact(*contacts, "\u00A0Anna\u3000_Chat");
    EXPECT_EQ(tap("Anna wrote"), (Opened{"before chat", "\u00A0Anna\u3000_Chat"}));
    router->alertText = message;
    for (const char* blank : {"\u00A0", "\u3000\u2003", " \u00A0\t"}) {
        log().clear();
        chat->showAlert("still up", 10);
        // The sender names a contact that exists, so a second attempt on the joined labels would
        // open it. A blank message has to stop the tap before that.
        EXPECT_EQ(tap(blank, "Anna"), Opened{}) << "a blank text routes nothing";
        EXPECT_TRUE(chat->isAlertVisible()) << "nor hides the alert";
        EXPECT_TRUE(log().entries().empty());
    }
}

TEST_F(AlertRouterTest, WithoutTheRuntimeTheTapStillRoutes) {
    contact(*contacts, "Anna_Chat");
    // Hiding the alert is the runtime's side of a tap; finding the contact must work without it.
    runtime().object().destroy();
    frame();
    EXPECT_EQ(tap("Anna?"), (Opened{"before chat", "Anna_Chat"}));
}

}  // namespace
