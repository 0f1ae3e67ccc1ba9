// Copies from a template take every field by the compiler's copy; what a copy must make for
// itself is wrapped in NotCopied. Every field of each component that had a copy of its own is
// set away from its default on an inactive template (so no hook runs) and compared on the copy.

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "Scripts/ZuRozePost.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/dialogue/ChatDialogueUI.h"
#include "engine/dialogue/DialogueManager.h"
#include "engine/dialogue/LocalizeUI.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RichLabel.h"

namespace {

using engine::SceneObject;

/// A template with one child, "Part", that its references point at.
struct Copied {
    // Both objects belong to the engine of the running case, so a Copied must not outlive it.
    SceneObject& original;
    SceneObject& copy;

    SceneObject& part(bool ofCopy) const { return *(ofCopy ? copy : original).findChild("Part"); }
    template <class T>
    T& of(bool ofCopy) const {
        // The component must be there on the object asked for; the pointer is followed without a
        // check.
        return *(ofCopy ? copy : original).getComponent<T>();
    }
    /// True when the copy's reference names the copy's counterpart of what the template's does.
    template <class T>
    bool repointed(const engine::Ref<T>& fromTemplate, const engine::Ref<T>& fromCopy) const {
        // All four conditions are needed. A reference the template never set fails, so a forgotten
        // line in fill shows up; one that still names the template's own part fails the third
        // condition; one that names something else in the copy fails the last.
        return fromTemplate.get() != nullptr && fromCopy.get() != nullptr &&
               fromTemplate.get() != fromCopy.get() &&
               counterpartName(fromTemplate) == counterpartName(fromCopy);
    }

private:
    template <class T>
    static std::string counterpartName(const engine::Ref<T>& ref) {
        // An object is known by its own name, a component by its object and type, as in
        // "Part/Button". The type is needed because Part carries several components that would
        // otherwise look alike. The choice is made at compile time, so only the branch that fits T
        // is instantiated.
        if constexpr (std::is_same_v<T, SceneObject>) {
            return ref->name();
        } else {
            return ref->object().name() + "/" + std::string(ref->typeName());
        }
    }
};

// One component type under test. fill runs on the inactive template before it is copied, compare
// runs on the finished pair. A new field of a listed component needs a line in both, or its loss
// in a copy goes unnoticed.
struct CopyCase {
    // Printed with each failure, to tell the cases of the shared test body apart.
    const char* type;
    /// Adds the component to the template and sets its fields.
    std::function<void(SceneObject& original, SceneObject& part)> fill;
    std::function<void(const Copied& c)> compare;
};

// A text field holds a reference for each kind of label, and both must be set and repointed. This
// works only because the test gives Part a Label and a RichLabel.
void expectTextField(const Copied& c, const engine::TextField& original,
                     const engine::TextField& copy) {
    EXPECT_TRUE(c.repointed(original.label, copy.label));
    EXPECT_TRUE(c.repointed(original.richLabel, copy.richLabel));
}

const std::vector<CopyCase>& cases() {
    using namespace engine;
    // Built on the first call and kept, so the returned reference stays valid for the whole run.
    static const std::vector<CopyCase> all = {
        {"AudioSource",
         [](SceneObject& o, SceneObject&) {
             auto& source = o.addComponent<AudioSource>();
             source.setClip(std::make_shared<AudioClip>("tone", 8000, 1, std::vector<float>(80)));
             source.setVolume(0.25f);
             source.setLoop(true);
             source.setOutputGroup(2);
         },
         [](const Copied& c) {
             const auto &a = c.of<AudioSource>(false), &b = c.of<AudioSource>(true);
             EXPECT_EQ(b.clip(), a.clip());
             EXPECT_EQ(b.volume(), a.volume());
             EXPECT_EQ(b.loop(), a.loop());
             EXPECT_EQ(b.outputGroup(), a.outputGroup());
             // Playing is a state of the moment and not a setting, so a copy starts silent.
             EXPECT_FALSE(b.isPlaying());
         }},
        {"ChatDialogueUI",
         [](SceneObject& o, SceneObject& part) {
             auto& chat = o.addComponent<ChatDialogueUI>();
             chat.alertPanel = part;
             chat.alertText = TextField::on(part);
             chat.subtitlePanel = part;
             chat.speakerName = TextField::on(part);
             chat.subtitleText = TextField::on(part);
             chat.responseMenu = part;
             // This reference names a component and not an object, which is why Part needs a
             // Button.
             chat.responseButtonTemplate = *part.getComponent<ui::Button>();
             chat.messageContent = part;
             chat.npcMessageTemplate = part;
             chat.pcMessageTemplate = part;
             chat.useConversationVariable = false;
         },
         [](const Copied& c) {
             const auto &a = c.of<ChatDialogueUI>(false), &b = c.of<ChatDialogueUI>(true);
             // Pointers to members let one loop compare the same field on both sides. A new object
             // reference in the component has to be added to this list and to fill.
             const std::initializer_list<Ref<SceneObject> ChatDialogueUI::*> objects = {
                 &ChatDialogueUI::alertPanel,         &ChatDialogueUI::subtitlePanel,
                 &ChatDialogueUI::responseMenu,       &ChatDialogueUI::messageContent,
                 &ChatDialogueUI::npcMessageTemplate, &ChatDialogueUI::pcMessageTemplate};
             for (auto member : objects) {
                 EXPECT_TRUE(c.repointed(a.*member, b.*member));
             }
             for (auto member : {&ChatDialogueUI::alertText, &ChatDialogueUI::speakerName,
                                 &ChatDialogueUI::subtitleText}) {
                 expectTextField(c, a.*member, b.*member);
             }
             // Its type differs from that of the two groups above, so it cannot join either loop.
             EXPECT_TRUE(c.repointed(a.responseButtonTemplate, b.responseButtonTemplate));
             EXPECT_EQ(b.useConversationVariable, a.useConversationVariable);
             // Messages, records and the running conversation belong to one instance; the copy
             // must begin without them.
             EXPECT_TRUE(b.messages().empty());
             EXPECT_TRUE(b.records().empty());
             EXPECT_FALSE(b.hasConversation());
         }},
        {"DialogueManager",
         [](SceneObject& o, SceneObject&) {
             auto& manager = o.addComponent<DialogueManager>();
             manager.storyFile = "story/other.json";
             manager.displaySettings = {.subtitleCharsPerSecond = 12,
                                        .playerSubtitleCharsPerSecond = 34,
                                        .alwaysForceResponseMenu = false,
                                        .minAlertSeconds = 5,
                                        .alertCharsPerSecond = 7};
             // The story is handed over directly, so the test does not depend on a file at the
             // path set above.
             StoryDatabase story;
             story.languages = {"en", "sr"};
             Conversation ana;
             ana.title = "Ana";
             ana.entries.emplace_back();
             story.conversations.push_back(std::move(ana));
             manager.setDatabase(std::move(story));
         },
         [](const Copied& c) {
             // Not const, unlike in the other cases.
             auto &a = c.of<DialogueManager>(false), &b = c.of<DialogueManager>(true);
             EXPECT_EQ(b.storyFile, a.storyFile);
             // The settings are compared one by one, which names the exact field in a failure. A
             // new setting needs its own line here.
             const DisplaySettings &x = a.displaySettings, &y = b.displaySettings;
             EXPECT_EQ(y.subtitleCharsPerSecond, x.subtitleCharsPerSecond);
             EXPECT_EQ(y.playerSubtitleCharsPerSecond, x.playerSubtitleCharsPerSecond);
             EXPECT_EQ(y.alwaysForceResponseMenu, x.alwaysForceResponseMenu);
             EXPECT_EQ(y.minAlertSeconds, x.minAlertSeconds);
             EXPECT_EQ(y.alertCharsPerSecond, x.alertCharsPerSecond);
             EXPECT_TRUE(b.hasDatabase());
             EXPECT_EQ(b.database().languages, a.database().languages);
             // Finding the conversation by title shows that the contents came along and not just
             // an empty database.
             ASSERT_NE(b.database().findConversation("Ana"), nullptr);
             // Equal contents at different addresses: the copy owns a database of its own, so a
             // change to one does not reach the other.
             EXPECT_NE(&b.database(), &a.database());
             EXPECT_FALSE(b.isConversationActive());
         }},
        {"LocalizeUI",
         [](SceneObject& o, SceneObject&) {
             auto& localize = o.addComponent<LocalizeUI>();
             localize.textTable = "Menu";
             localize.fieldName = "Start";
         },
         [](const Copied& c) {
             const auto &a = c.of<LocalizeUI>(false), &b = c.of<LocalizeUI>(true);
             EXPECT_EQ(b.textTable, a.textTable);
             EXPECT_EQ(b.fieldName, a.fieldName);
         }},
        {"RichLabel",
         [](SceneObject& o, SceneObject&) {
             // The text goes in through the constructor; compare reads it back as markup, with its
             // tags.
             auto& label = o.addComponent<ui::RichLabel>("<b>Hi</b>");
             label.color = {0.1f, 0.2f, 0.3f, 0.4f};
             label.raycastTarget = false;
             label.setTint({0.5f, 0.5f, 0.5f, 1.0f});
             label.fontSize = 20;
             label.alignment = ui::LabelAlignment::TopRight;
             label.wordWrap = false;
             label.lineSpacing = 3;
             // An empty sheet is enough, since only the identity of the pointer is compared:
             // template and copy are expected to share the asset.
             label.spriteAsset = std::make_shared<SpriteSheetAsset>();
             label.sheetResolver = [](std::string_view) {
                 return std::make_shared<const SpriteSheetAsset>();
             };
         },
         [](const Copied& c) {
             const auto &a = c.of<ui::RichLabel>(false), &b = c.of<ui::RichLabel>(true);
             EXPECT_EQ(b.color, a.color);
             EXPECT_EQ(b.raycastTarget, a.raycastTarget);
             EXPECT_EQ(b.tint(), a.tint());
             EXPECT_EQ(b.fontSize, a.fontSize);
             EXPECT_EQ(b.alignment, a.alignment);
             EXPECT_EQ(b.wordWrap, a.wordWrap);
             EXPECT_EQ(b.lineSpacing, a.lineSpacing);
             EXPECT_EQ(b.spriteAsset, a.spriteAsset);
             // Two callables cannot be compared for equality, so the check is only that the copy
             // has one.
             EXPECT_TRUE(static_cast<bool>(b.sheetResolver));
             EXPECT_EQ(b.text(), a.text());
         }},
        {"ZuRozePost",
         [](SceneObject& o, SceneObject& part) {
             auto& post = o.addComponent<ZuRozePost>();
             post.unlockVariable = "MF.Post";
             post.likes = 41;
             // The second comment leaves its last field empty, so the copy is checked with a
             // filled and an empty value.
             post.comments = {{"ana", "Nice!", "14.3"}, {"bob", "Hm", ""}};
             post.commentTemplate = part;
             post.commentsParent = part;
             // The like count is shown by a component, so the reference needs the RichLabel on
             // Part and not Part itself.
             post.likeNumberText = *part.getComponent<ui::RichLabel>();
             post.likeButton = part;
             post.likeButtonFilled = part;
         },
         [](const Copied& c) {
             const auto &a = c.of<ZuRozePost>(false), &b = c.of<ZuRozePost>(true);
             EXPECT_EQ(b.unlockVariable, a.unlockVariable);
             EXPECT_EQ(b.likes, a.likes);
             // Stops the case on a different count, because the loop below indexes both lists by
             // the template's size.
             ASSERT_EQ(b.comments.size(), a.comments.size());
             for (std::size_t i = 0; i < a.comments.size(); ++i) {
                 EXPECT_EQ(b.comments[i].username, a.comments[i].username);
                 EXPECT_EQ(b.comments[i].comment, a.comments[i].comment);
                 EXPECT_EQ(b.comments[i].chapter, a.comments[i].chapter);
             }
             // These four refer to objects and share one type; the label reference after the loop
             // has another and is checked by itself.
             for (auto member : {&ZuRozePost::commentTemplate, &ZuRozePost::commentsParent,
                                 &ZuRozePost::likeButton, &ZuRozePost::likeButtonFilled}) {
                 EXPECT_TRUE(c.repointed(a.*member, b.*member));
             }
             EXPECT_TRUE(c.repointed(a.likeNumberText, b.likeNumberText));
         }},
    };
    return all;
}

TEST(ComponentCopy, EveryFieldReachesTheCopyAndReferencesPointIntoIt) {
    // Every case gets a new engine, so objects and log entries of one cannot affect the next.
    for (const CopyCase& copyCase : cases()) {
        SCOPED_TRACE(copyCase.type);
        engine::Engine engine;
        SceneObject& original = engine.createObject("Template");
        // Has to come before any component is added, because a component added to an active object
        // could already run its hooks.
        original.setActive(false);
        // Part is a child of the template so that it is copied along with it. An object elsewhere
        // in the scene would have no counterpart for the references to move to.
        SceneObject& part = engine.createObject("Part", &original);
        // These three components are the targets that the fill functions look up on Part. Removing
        // one leaves a null pointer or an unset reference in the cases that use it.
        part.addComponent<engine::ui::Label>();
        part.addComponent<engine::ui::RichLabel>();
        part.addComponent<engine::ui::Button>();
        copyCase.fill(original, part);

        // The copy is made only after fill has finished, so it sees every field at its changed
        // value.
        SceneObject& copy = engine.instantiate(original);
        copyCase.compare(Copied{original, copy});
        // Covers filling, copying and comparing together: an error logged in any of these steps
        // fails the case even when the fields agree.
        EXPECT_EQ(engine.log().count(engine::LogLevel::Error), 0u);
    }
}

}  // namespace
