#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/dialogue/DialogueManager.h"
#include "engine/dialogue/DialogueUI.h"
#include "engine/dialogue/StoryDatabase.h"

namespace engine::dialogue_test {

/// The small story the runtime tests play: conditions, a forced or free menu, delays,
/// scripts with alerts, a runaway script, a loop without text, a link into another chat.
StoryDatabase smallStory();

/// A dialogue UI that writes every call it gets into a journal:
/// "open Ana", "open Ana resumed", "line Ana:1 Hi there", "reveal Ana:1 4",
/// "responses Sure!|Not today.", "hide responses", "close", "alert <text> <seconds>",
/// "hide alert", "record", "replaced".
class RecordingUI : public DialogueUI {
    PHONESTORY_COMPONENT(RecordingUI)
public:
    std::vector<std::string> journal;
    /// The visible characters of the last line revealed.
    int revealed = -1;

    void open(const std::string& title, bool resumed) override;
    void close() override;
    void showSubtitle(const Subtitle& line) override;
    void revealSubtitle(const Subtitle& line, int visibleCharacters) override;
    void showResponses(const std::vector<Subtitle>& responses) override;
    void hideResponses() override;
    void showAlert(std::string_view text, double seconds) override;
    void hideAlert() override;
    void recordForSave() override;
    void gameDataReplaced() override;

    /// Journal lines that begin with `prefix`.
    std::vector<std::string> lines(std::string_view prefix) const;
    bool saw(std::string_view line) const;
};

/// An engine with a DialogueManager playing smallStory() and a RecordingUI as its current UI.
class DialogueFixture : public ::testing::Test {
protected:
    DialogueFixture();

    /// Frames of 0.1 s for `seconds` of game time.
    void run(double seconds) { engine.advance(seconds, 0.1); }
    void frame() { engine.step(0.1); }
    VariableTable& variables() { return manager.variables(); }

    Engine engine;
    DialogueManager& manager;
    RecordingUI& ui;
};

}  // namespace engine::dialogue_test
