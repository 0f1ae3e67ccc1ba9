#pragma once

#include <string>
#include <vector>

#include "GameFixture.h"
#include "SaveSlots/SaveHelper.h"
#include "Scripts/SettingsPrefs.h"
#include "engine/dialogue/ChatDialogueUI.h"
#include "engine/dialogue/DialogueManager.h"
#include "engine/dialogue/SaveSystem.h"
#include "engine/dialogue/VariableTable.h"
#include "engine/ui/UiBuilder.h"

namespace gametest {

/// The small story the game tests play: a chat with Anna and one with Bob, each a line, a
/// choice and an answer, and a "CurrentStage" variable for slot details.
engine::StoryDatabase phoneStory();

/// A phone scene as the game's scenes are made: SettingsPrefs, the dialogue runtime on
/// phoneStory() with the save system, a canvas with the chat UI and its alert banner, and a
/// SaveHelper. Lines show at once. Tests add what they need in `extra`, which runs inside
/// the scene builder (before any hook).
class PhoneFixture : public GameFixture {
protected:
    PhoneFixture();

    void buildPhone(const std::function<void(engine::Engine&)>& extra = {});

    engine::DialogueManager& runtime() { return engine::DialogueManager::instance(); }
    engine::VariableTable& variables() { return runtime().variables(); }
    engine::SaveSystem& saves() { return engine::SaveSystem::instance(); }
    /// The texts of the chat's bubbles, oldest first.
    std::vector<std::string> bubbles() const;
    void choose(std::size_t index);

    engine::ui::Canvas* canvas = nullptr;
    engine::Ref<engine::ChatDialogueUI> chat;
    engine::Ref<engine::SceneObject> banner;
    engine::Ref<SaveHelper> saveHelper;
};

}  // namespace gametest
