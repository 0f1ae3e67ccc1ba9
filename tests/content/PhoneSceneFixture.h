#pragma once

#include <filesystem>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/culture/Culture.h"
#include "engine/dialogue/ChatDialogueUI.h"
#include "engine/dialogue/DialogueManager.h"
#include "engine/dialogue/VariableTable.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichLabel.h"
#include "engine/ui/ScrollView.h"
#include "tests/content/SceneSearch.h"

namespace contenttest {

/// What the shipped "Marrowgate Scene" holds that the tests rely on, in one place: when the
/// story or its scene file changes, this is what to bring up to date.
struct Marrowgate {
    static constexpr const char* firstContact = "Anna";
    static constexpr const char* secondContact = "Bob";
    static constexpr const char* firstLine = "Did you get off the train at Marrowgate?";
    /// A fan-site page with a post that is always shown, with 12 likes and a comment from
    /// chapter 2.
    static constexpr const char* page = "Harbour Lights";
    static constexpr const char* post = "26-12-18 Bridge";
    static constexpr int postLikes = 34;
    static constexpr const char* laterComment = "Fog's good for fish, bad for bridges.";
    /// Gallery items (their unlock variables) and their pictures, in grid order.
    static constexpr const char* galleryItems[] = {"G.Dunes", "G.Boardwalk", "G.Midnight"};
    static constexpr const char* defaultWallpaper = "Wallpapers_marrowgate";
    /// The scene ends when this variable is true, and the story goes on in the next scene.
    static constexpr const char* endVariable = "MarrowgateDone";
    static constexpr const char* nextScene = "Thornlea Scene";
    /// How the page's line filled from a variable begins.
    static constexpr const char* filledLine = "Followers: ";
};

/// The game as the player starts it: the standard services on a fresh data directory, a
/// 540 × 960 screen, and every scene registered; `start` loads one by name.
class PhoneSceneTest : public ::testing::Test {
protected:
    PhoneSceneTest() {
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() /
               ("phonestory-content-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(dir_);
        install();
        scenes = content::registerScenes(engine);
    }
    ~PhoneSceneTest() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    void install() {
        engine::RuntimeSettings settings;
        settings.dataDirectory = dir_;
        settings.culture = engine::Culture("en-US");
        settings.localClock =
            std::make_unique<engine::ManualLocalClock>(engine::DateTime(2025, 3, 7, 21, 40, 0));
        engine::installRuntime(engine, std::move(settings));
        engine.application().setScreenSize(540, 960);
    }

    void start(const std::string& scene = content::MarrowgateSceneName) {
        engine.loadScene(scene);
        run(0.5);
    }
    /// Game time in frames of 1/60 s.
    void run(double seconds) { engine.advance(seconds, 1.0 / 60.0); }
    /// Frames until `done` holds, at most `seconds` of them.
    void runUntil(const std::function<bool()>& done, double seconds) {
        for (double t = 0.0; t < seconds && !done(); t += 1.0 / 60.0) {
            run(1.0 / 60.0);
        }
    }

    static engine::SceneObject* search(engine::SceneObject& from, const std::string& name) {
        return findBelow(from, name);
    }
    /// The first object named `name` in the active scene, else among the kept objects (the
    /// music stays across loads), depth first; a path "A/B" is looked up below A.
    engine::SceneObject& find(const std::string& name) {
        const auto slash = name.find('/');
        const std::string first = name.substr(0, slash);
        engine::SceneObject* found = nullptr;
        for (engine::Scene* scene : {&engine.activeScene(), &engine.keptObjects()}) {
            for (std::size_t i = 0; i < scene->rootCount() && found == nullptr; ++i) {
                found = search(scene->root(i), first);
            }
        }
        if (found != nullptr && slash != std::string::npos) {
            found = found->findChild(name.substr(slash + 1));
        }
        if (found == nullptr) {
            ADD_FAILURE() << "no object named " << name;
            throw std::runtime_error("missing " + name);
        }
        return *found;
    }
    template <class T>
    T& get(const std::string& name) {
        T* component = find(name).getComponent<T>();
        if (component == nullptr) {
            ADD_FAILURE() << name << " has no such component";
            throw std::runtime_error("missing component on " + name);
        }
        return *component;
    }
    bool shown(const std::string& name) { return find(name).activeInHierarchy(); }

    engine::ui::Vec2 centreOf(const std::string& name) {
        return find(name).getComponent<engine::ui::RectTransform>()->screenRect().center();
    }
    /// A press and release at a screen point, then a frame.
    void tapAt(engine::ui::Vec2 at) {
        auto& events = engine::ui::EventSystem::of(engine);
        events.pointerDown(0, engine::ui::PointerButton::Primary, at);
        events.pointerUp(0, engine::ui::PointerButton::Primary, at);
        run(1.0 / 60.0);
    }
    /// A tap at the centre of `name`'s rectangle on screen, after scrolling the list it lies
    /// in (if any) so that it is in sight, as a player would.
    void tap(const std::string& name) {
        reveal(find(name));
        tapAt(centreOf(name));
    }
    /// Scrolls every list above `object` so that the list's item holding it comes to the
    /// top of the list.
    void reveal(engine::SceneObject& object) {
        for (engine::SceneObject* item = &object; item->parent() != nullptr;
             item = item->parent()) {
            engine::SceneObject* content = item->parent();
            engine::SceneObject* viewport = content->parent();
            auto* view =
                viewport != nullptr ? viewport->getComponent<engine::ui::ScrollView>() : nullptr;
            if (view != nullptr &&
                view->content.get() == content->getComponent<engine::ui::RectTransform>()) {
                view->setOffset(
                    -item->getComponent<engine::ui::RectTransform>()->anchoredPosition.y - 8.0f);
            }
        }
    }
    /// A finger drag from one screen point to another, then a frame.
    void drag(engine::ui::Vec2 from, engine::ui::Vec2 to, int steps = 6) {
        auto& events = engine::ui::EventSystem::of(engine);
        events.pointerDown(0, engine::ui::PointerButton::Primary, from);
        for (int i = 1; i <= steps; ++i) {
            events.pointerMove(0, from + (to - from) * (static_cast<float>(i) / steps));
        }
        events.pointerUp(0, engine::ui::PointerButton::Primary, to);
        run(1.0 / 60.0);
    }
    /// Taps the first-launch notice away and opens an app from the home screen.
    void openApp(const std::string& app) {
        if (find("AutoSave Notice").activeSelf()) {
            tap("OK");
        }
        tap(app + " App");
    }

    engine::DialogueManager& runtime() { return engine::DialogueManager::instance(); }
    engine::VariableTable& variables() { return runtime().variables(); }
    engine::ChatDialogueUI& chat() { return get<engine::ChatDialogueUI>("Dialogue UI"); }
    std::vector<std::string> bubbles() {
        std::vector<std::string> out;
        for (engine::SceneObject* bubble : chat().messages()) {
            auto* label = bubble->findChild("Text")->getComponent<engine::ui::RichLabel>();
            out.push_back(label != nullptr ? label->text() : "?");
        }
        return out;
    }
    /// Picks answer `index` and lets the story run on for `seconds`.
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

}  // namespace contenttest
