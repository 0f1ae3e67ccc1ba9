/*
 * Builds the phone scene that the game tests share and lets them read and drive its chat. The
 * story is a JSON literal, parsed afresh on each call, and the save system is hooked to the engine
 * and store before a scene exists. The scene builder then wires the dialogue runtime, chat UI and
 * save helper together and fills the fixture's pointers on the way. Those pointers stay empty
 * until buildPhone() has run, so a test has to call it first.
 */
#include "PhoneScene.h"

#include "engine/dialogue/StoryLoader.h"
#include "engine/ui/Label.h"

namespace gametest {

// A story that fails to load marks the running test as failed, with the first error only, and
// yields an empty database, so the test still runs on.
engine::StoryDatabase phoneStory() {
    static constexpr std::string_view Story = R"story({
  "languages": ["en"],
  "actors": [
    {"id": 1, "name": "Player", "isPlayer": true},
    {"id": 2, "name": "Anna"},
    {"id": 3, "name": "Bob"}
  ],
  "variables": [
    {"name": "Conversation", "type": "text"},
    {"name": "Chapter", "type": "number", "initial": 1},
    {"name": "CurrentStage", "type": "text", "initial": "Prologue"}
  ],
  "conversations": [
    {"id": 1, "title": "Anna", "actor": 2, "entries": [
      {"id": 0, "links": [1]},
      {"id": 1, "text": "Hi, it's Anna", "links": [2, 3]},
      {"id": 2, "actor": 1, "text": "Hi Anna", "links": [4]},
      {"id": 3, "actor": 1, "text": "Busy now", "links": [4]},
      {"id": 4, "text": "Talk later"}
    ]},
    {"id": 2, "title": "Bob", "actor": 3, "entries": [
      {"id": 0, "links": [1]},
      {"id": 1, "text": "Bob here", "links": [2, 3]},
      {"id": 2, "actor": 1, "text": "Hey Bob", "links": [4]},
      {"id": 3, "actor": 1, "text": "Later", "links": [4]},
      {"id": 4, "text": "Bye"}
    ]}
  ]
})story";
    engine::Log log;
    auto result = engine::loadStory(Story, "phone-story.json", log);
    if (!result.ok()) {
        ADD_FAILURE() << result.errors.front().message();
        return {};
    }
    return std::move(*result.database);
}

PhoneFixture::PhoneFixture() {
    engine::SaveSystem::install(engine, store());
}

void PhoneFixture::buildPhone(const std::function<void(engine::Engine&)>& extra) {
    // The builder holds its own copy of `extra`, so it does not depend on the caller's argument
    // staying alive.
    scene("Phone", [this, extra](engine::Engine& e) {
        e.createObject("Prefs").addComponent<SettingsPrefs>();
        auto& manager = e.createObject("Dialogue Manager").addComponent<engine::DialogueManager>();
        manager.setDatabase(phoneStory());
        manager.displaySettings.subtitleCharsPerSecond =
            engine::DisplaySettings::InstantCharsPerSecond;
        manager.displaySettings.playerSubtitleCharsPerSecond =
            engine::DisplaySettings::InstantCharsPerSecond;

        canvas = &engine::ui::makeCanvas(e);
        auto& chatObject =
            engine::ui::makePanel(*canvas, {.name = "Chat", .stretch = true}).object();
        chat = chatObject.addComponent<engine::ChatDialogueUI>();
        chat->messageContent = engine::ui::makePanel(chatObject, {.name = "Content"}).object();
        // The name goes through std::string because == on two char pointers would compare
        // addresses. The conditional picks which template reference receives the bubble.
        for (const char* name : {"NPC Message", "PC Message"}) {
            auto& bubble =
                engine::ui::makeImage(chatObject, {.name = name, .active = false}).object();
            engine::ui::makeLabel(bubble, {.name = "Text"});
            (std::string(name) == "NPC Message" ? chat->npcMessageTemplate
                                                : chat->pcMessageTemplate) = bubble;
        }
        chat->responseMenu =
            engine::ui::makePanel(chatObject, {.name = "Responses", .active = false}).object();
        chat->responseButtonTemplate =
            engine::ui::makeButton(chatObject, {.name = "Response", .active = false, .text = "?"});
        banner = engine::ui::makePanel(*canvas, {.name = "Alert", .active = false}).object();
        chat->alertPanel = banner;
        chat->alertText.label = engine::ui::makeLabel(*banner, {.name = "Alert Text"});
        manager.setDialogueUI(*chat);

        saveHelper = e.createObject("Save Helper").addComponent<SaveHelper>();
        // The default `extra` is an empty std::function, which throws when called. It runs last so
        // that it can use the canvas, chat and helper set above.
        if (extra) {
            extra(e);
        }
    });
}

// A bubble without a label gives "?", so the result keeps one text per message and its indexes
// match chat->messages().
std::vector<std::string> PhoneFixture::bubbles() const {
    std::vector<std::string> out;
    for (engine::SceneObject* bubble : chat->messages()) {
        auto* label = bubble->getComponentInChildren<engine::ui::Label>(true);
        out.push_back(label != nullptr ? label->text() : "?");
    }
    return out;
}

// On a bad index ASSERT_LT leaves only this method; the calling test goes on.
void PhoneFixture::choose(std::size_t index) {
    auto buttons = chat->responseButtons();
    ASSERT_LT(index, buttons.size());
    buttons[index]->onClick.invoke();
}

}  // namespace gametest
