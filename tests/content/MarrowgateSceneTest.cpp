#include "content/marrowgate/MarrowgateScene.h"

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "SaveSlots/SaveHelper.h"
#include "content/Scenes.h"
#include "content/marrowgate/PhoneScreens.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/dialogue/ChatDialogueUI.h"
#include "engine/dialogue/DialogueManager.h"
#include "engine/dialogue/VariableTable.h"
#include "engine/runtime/Runtime.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RichLabel.h"
#include "engine/ui/Slider.h"

namespace {

namespace ui = engine::ui;
using Bubbles = std::vector<std::string>;

/// The game as the player starts it: the standard services on a fresh data directory, a
/// 540 × 960 screen, and the first scene registerScenes names.
class MarrowgateSceneTest : public ::testing::Test {
protected:
    MarrowgateSceneTest() {
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() /
               ("phonestory-content-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(dir_);
        engine::RuntimeSettings settings;
        settings.dataDirectory = dir_;
        settings.culture = engine::Culture("en-US");
        settings.localClock =
            std::make_unique<engine::ManualLocalClock>(engine::DateTime(2025, 3, 7, 21, 40, 0));
        engine::installRuntime(engine, std::move(settings));
        engine.application().setScreenSize(540, 960);
        scenes = content::registerScenes(engine);
        engine.loadScene(scenes.front());
        run(0.5);
    }
    ~MarrowgateSceneTest() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    void run(double seconds) { engine.advance(seconds, 1.0 / 60.0); }
    /// Frames until `done` holds, at most `seconds` of them.
    void runUntil(const std::function<bool()>& done, double seconds) {
        for (double t = 0.0; t < seconds && !done(); t += 1.0 / 60.0) {
            run(1.0 / 60.0);
        }
    }

    static engine::SceneObject* search(engine::SceneObject& from, const std::string& name) {
        if (from.name() == name) {
            return &from;
        }
        for (std::size_t i = 0; i < from.childCount(); ++i) {
            if (engine::SceneObject* found = search(from.child(i), name)) {
                return found;
            }
        }
        return nullptr;
    }
    /// The first object named `name` in the active scene, else among the kept objects (the
    /// music stays across loads), depth first.
    engine::SceneObject& find(const std::string& name) {
        engine::SceneObject* found = nullptr;
        for (engine::Scene* scene : {&engine.activeScene(), &engine.keptObjects()}) {
            for (std::size_t i = 0; i < scene->rootCount() && found == nullptr; ++i) {
                found = search(scene->root(i), name);
            }
        }
        if (found == nullptr) {
            ADD_FAILURE() << "no object named " << name;
            throw std::runtime_error("missing " + name);
        }
        return *found;
    }
    /// A press and release at the centre of `name`'s rectangle on screen, then a frame.
    void tap(const std::string& name) {
        const ui::Vec2 at = find(name).getComponent<ui::RectTransform>()->screenRect().center();
        auto& events = ui::EventSystem::of(engine);
        events.pointerDown(0, ui::PointerButton::Primary, at);
        events.pointerUp(0, ui::PointerButton::Primary, at);
        run(1.0 / 60.0);
    }

    engine::ChatDialogueUI& chat() {
        return *find("Dialogue UI").getComponent<engine::ChatDialogueUI>();
    }
    Bubbles bubbles() {
        Bubbles out;
        for (engine::SceneObject* bubble : chat().messages()) {
            auto* label = bubble->getComponentInChildren<ui::Label>(true);
            out.push_back(label != nullptr ? label->text() : "?");
        }
        return out;
    }
    bool chatShown() { return find("Phone").getComponent<content::PhoneScreens>()->chatShown(); }
    /// Picks answer `index` and lets the story run on for `seconds` (by default until it
    /// waits again).
    void answer(std::size_t index, double seconds = 10.0) {
        auto buttons = chat().responseButtons();
        ASSERT_LT(index, buttons.size());
        buttons[index]->onClick.invoke();
        run(seconds);
    }
    std::string errors() {
        std::string out;
        for (const auto& entry : engine.log().entries()) {
            if (entry.level == engine::LogLevel::Error) {
                out += entry.message + " [" + entry.context + "]\n";
            }
        }
        return out;
    }

    std::filesystem::path dir_;
    engine::Engine engine;
    std::vector<std::string> scenes;
};

TEST_F(MarrowgateSceneTest, StartsFirstAndRunsWithoutErrors) {
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.front(), content::MarrowgateSceneName);
    EXPECT_EQ(engine.activeScene().name(), content::MarrowgateSceneName);
    run(5.0);
    EXPECT_EQ(errors(), "");
    EXPECT_TRUE(engine::DialogueManager::instance().database().conversations.size() == 4)
        << "the story file loads";
    EXPECT_TRUE(find("Home Screen").activeSelf());
    EXPECT_FALSE(chatShown());
    EXPECT_EQ(find("Time").getComponent<ui::RichLabel>()->text(), "9:40 PM");
    EXPECT_TRUE(find("AutoSave Notice").activeSelf()) << "no saved game yet";
    EXPECT_EQ(find("Wallpaper").getComponent<ui::Image>()->sprite, content::marrowgateWallpaper());
}

TEST_F(MarrowgateSceneTest, TappingAContactOpensItsChatAndBackLeavesIt) {
    tap("OK");  // the first-launch notice covers the contacts
    EXPECT_FALSE(find("AutoSave Notice").activeSelf());
    tap("Anna_Chat");
    run(4.0);  // the first line types out
    EXPECT_TRUE(chatShown());
    EXPECT_FALSE(find("Home Screen").activeSelf());
    EXPECT_EQ(bubbles(), (Bubbles{"Did you get off the train at Marrowgate?"}));
    EXPECT_EQ(find("Chat Title").getComponent<ui::Label>()->text(), "Anna");
    ASSERT_EQ(chat().responseButtons().size(), 2u);

    answer(0, 40.0);
    EXPECT_EQ(bubbles(),
              (Bubbles{"Did you get off the train at Marrowgate?",
                       "Just now. It's foggy. I'm here for Mira.",
                       "Thank you for saying it straight. I haven't slept since she stopped "
                       "answering.",
                       "She came in a week ago, soaked to the bone, asking about the old "
                       "lighthouse. Then nothing. Her phone is off.",
                       "She'd been photographing the point every night for a week. She said the "
                       "light over there was \"wrong\". I laughed at her. I wish I hadn't.",
                       "Don't talk to anyone at the station. Go down to the harbour and find Bob. "
                       "He fishes off the pier every night."}));
    tap("Back");
    EXPECT_FALSE(chatShown());
    EXPECT_FALSE(engine::DialogueManager::instance().isConversationActive());
    EXPECT_TRUE(
        engine::DialogueManager::instance().variables().exists("DialogueEntryRecords_Anna"));
    EXPECT_EQ(errors(), "");
}

TEST_F(MarrowgateSceneTest, TheStorysAlertOpensBobsChatWhenTapped) {
    tap("OK");
    tap("Anna_Chat");
    run(4.0);  // the first line types out
    answer(1, 0.0);
    runUntil([this] { return find("Alert").activeSelf(); }, 40.0);
    ASSERT_TRUE(find("Alert").activeSelf()) << "Anna's last line raises Bob's alert";
    EXPECT_EQ(find("Alert Text").getComponent<ui::RichLabel>()->text(),
              "Bob: are you there? The pier lights just went out.");

    tap("Alert");
    run(6.0);
    EXPECT_FALSE(find("Alert").activeSelf());
    EXPECT_TRUE(chatShown());
    EXPECT_EQ(engine::DialogueManager::instance().variables().getText("Conversation"), "Bob");
    EXPECT_EQ(bubbles(),
              (Bubbles{"Are you there? The lights on the pier just went out. Same as the night "
                       "Mira vanished."}));
    EXPECT_TRUE(engine::DialogueManager::instance().variables().exists("DialogueEntryRecords_Anna"))
        << "Anna's chat was left before Bob's opened";
    EXPECT_EQ(errors(), "");
}

}  // namespace

namespace {

TEST_F(MarrowgateSceneTest, TheSettingsScreenOpensFromHomeAndStoresAMovedSlider) {
    tap("OK");
    tap("Settings Button");
    ASSERT_TRUE(find("Settings").activeSelf());
    auto* master = find("Master Volume").getComponent<ui::Slider>();
    EXPECT_FLOAT_EQ(master->value(), 1.0f) << "loaded from the store's default";
    master->setValue(0.25f);
    EXPECT_FLOAT_EQ(engine.service<engine::KeyValueStore>().getFloat("MasterVolume", 1.0f), 0.25f);
    tap("Close");
    EXPECT_FALSE(find("Settings").activeSelf());
    EXPECT_EQ(errors(), "");
}

}  // namespace

namespace {

TEST_F(MarrowgateSceneTest, MusicPlaysOneOfTheScenesTracksOnTheMusicGroup) {
    run(2.0);
    auto* source = find("Music").getComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isPlaying());
    ASSERT_NE(source->clip(), nullptr);
    EXPECT_THAT(source->clip()->name(), ::testing::AnyOf("Harbour Fog", "Pier Lights"));
    EXPECT_EQ(source->outputGroup(),
              engine.service<engine::AudioSystem>().mixer().findGroup("Music"));
    EXPECT_EQ(errors(), "");
}

}  // namespace

namespace {

TEST_F(MarrowgateSceneTest, AnAutosaveIsLoadedAtTheNextStartWithOneMusicPlayer) {
    tap("OK");
    tap("Anna_Chat");
    run(4.0);
    answer(0);
    run(61.0);  // one autosave period
    auto* helper = engine.findFirst<SaveHelper>();
    ASSERT_NE(helper, nullptr);
    EXPECT_TRUE(helper->HasAnySavedGame());

    engine.loadScene(content::MarrowgateSceneName);
    run(1.0);  // the boot step loads the autosave 0.15 s in
    EXPECT_FALSE(find("AutoSave Notice").activeSelf()) << "a game is saved now";
    EXPECT_TRUE(
        engine::DialogueManager::instance().variables().exists("DialogueEntryRecords_Anna"));
    int players = 0;
    for (std::size_t i = 0; i < engine.keptObjects().rootCount(); ++i) {
        players += engine.keptObjects().root(i).name() == "Music";
    }
    EXPECT_EQ(players, 1);
    EXPECT_EQ(errors(), "");
}

}  // namespace
