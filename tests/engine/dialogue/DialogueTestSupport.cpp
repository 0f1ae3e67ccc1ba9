/*
 * Supplies what the dialogue tests share: a story written as JSON, a UI that turns each call into
 * a line of text, and a fixture that joins both to a manager. The story goes through the real
 * loader, so a mistake in it is reported as a test failure. Tests drive the manager and then read
 * the journal, either by whole lines or by prefix, which makes the order of calls as easy to check
 * as their content.
 */
#include "DialogueTestSupport.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/dialogue/StoryLoader.h"

namespace engine::dialogue_test {

StoryDatabase smallStory() {
    // The delimiter "story" is needed because the scripts contain a parenthesis followed by a
    // quote, which would end a plain raw string. The backslashes belong to the JSON, where they
    // escape quotes inside the Lua code.
    static constexpr std::string_view Story = R"story({
  "languages": ["en", "sr"],
  "actors": [
    {"id": 1, "name": "Player", "isPlayer": true},
    {"id": 2, "name": "Ana"},
    {"id": 3, "name": "Mom"}
  ],
  "variables": [
    {"name": "Chapter", "type": "number", "initial": 1},
    {"name": "MF.Ana", "type": "boolean"},
    {"name": "Conversation", "type": "text"},
    {"name": "Visits", "type": "number"}
  ],
  "conversations": [
    {"id": 1, "title": "Ana", "actor": 2, "entries": [
      {"id": 0, "links": [1], "script": "Variable[\"Visits\"] = Variable[\"Visits\"] + 1"},
      {"id": 1, "text": {"default": "Hi there", "sr": "Zdravo"}, "links": [2, 3]},
      {"id": 2, "actor": 1, "text": "Sure!", "links": [4],
       "script": "Variable[\"MF.Ana\"] = true; ShowAlert(\"ZuRoze: Ana posted\")"},
      {"id": 3, "actor": 1, "text": "Not today.", "condition": "Variable[\"Chapter\"] >= 2",
       "links": [5]},
      {"id": 4, "text": "See you!", "delay": 1.5, "links": [6]},
      {"id": 5, "text": "Pity."},
      {"id": 6, "text": "Call your mom.", "links": [{"conversation": "Mom", "entry": 1}]}
    ]},
    {"id": 2, "title": "Mom", "actor": 3, "entries": [
      {"id": 0, "links": [1]},
      {"id": 1, "text": "Call me.", "links": [2, 3]},
      {"id": 2, "text": "Chapter three!", "condition": "Variable[\"Chapter\"] >= 3"},
      {"id": 3, "actor": 1, "text": "OK"}
    ]},
    {"id": 3, "title": "Runaway", "actor": 2, "entries": [
      {"id": 0, "text": "Hmm", "script": "while true do end", "links": [1]},
      {"id": 1, "text": "Still here"}
    ]},
    {"id": 4, "title": "Spin", "actor": 2, "entries": [
      {"id": 0, "links": [1]},
      {"id": 1, "links": [0]}
    ]}
  ],
  "textTables": {
    "Settings": {"Language": {"default": "Language", "sr": "Jezik"}}
  }
})story";
    Log log;
    StoryLoadResult result = loadStory(Story, "small-story.json", log);
    if (!result.ok()) {
        // ADD_FAILURE is used because the ASSERT macros return without a value and do not compile
        // in a function that returns one. The empty database lets the test run on, already marked
        // as failed.
        ADD_FAILURE() << "the test story does not load: " << result.errors.front().message();
        return {};
    }
    return std::move(*result.database);
}

void RecordingUI::open(const std::string& title, bool resumed) {
    journal.push_back(resumed ? "open " + title + " resumed" : "open " + title);
}

void RecordingUI::close() {
    journal.push_back("close");
}

void RecordingUI::showSubtitle(const Subtitle& line) {
    // An entry without text leaves a space at the end, as in "line Ana:0 ", and the expected lines
    // must have it too.
    journal.push_back(fmt::format("line {}:{} {}", line.conversation, line.entryId, line.text));
}

void RecordingUI::revealSubtitle(const Subtitle& line, int visibleCharacters) {
    // Kept apart from the journal so that speed tests can compare a number.
    revealed = visibleCharacters;
    journal.push_back(
        fmt::format("reveal {}:{} {}", line.conversation, line.entryId, visibleCharacters));
}

void RecordingUI::showResponses(const std::vector<Subtitle>& responses) {
    std::string texts;
    for (const Subtitle& response : responses) {
        // The separator goes in only once there is text before it, so two choices give "Sure!|Not
        // today." without a bar at either end.
        texts += (texts.empty() ? "" : "|") + response.text;
    }
    journal.push_back("responses " + texts);
}

void RecordingUI::hideResponses() {
    journal.push_back("hide responses");
}

void RecordingUI::showAlert(std::string_view text, double seconds) {
    // A whole number of seconds is written without decimals: 6.0 becomes "6".
    journal.push_back(fmt::format("alert {} {}", text, seconds));
}

void RecordingUI::hideAlert() {
    journal.push_back("hide alert");
}

void RecordingUI::recordForSave() {
    journal.push_back("record");
}

void RecordingUI::gameDataReplaced() {
    journal.push_back("replaced");
}

// Keeps the journal's order. A prefix can match more than one kind of call: "open" also finds
// "open Ana resumed".
std::vector<std::string> RecordingUI::lines(std::string_view prefix) const {
    std::vector<std::string> out;
    for (const std::string& line : journal) {
        if (line.starts_with(prefix)) {
            out.push_back(line);
        }
    }
    return out;
}

// Compares the whole line, so "open Mom" is not found in "open Mom resumed".
bool RecordingUI::saw(std::string_view line) const {
    return std::find(journal.begin(), journal.end(), line) != journal.end();
}

// Both references are taken from objects made by `engine`, which therefore has to stay declared
// before them in the class. The UI sits on its own object, so a test can destroy it without the
// manager.
DialogueFixture::DialogueFixture()
    : manager(engine.createObject("Dialogue Manager").addComponent<DialogueManager>()),
      ui(engine.createObject("Dialogue UI").addComponent<RecordingUI>()) {
    manager.setDatabase(smallStory());
    manager.setDialogueUI(ui);
    // Lines show at once unless a test sets a speed.
    manager.displaySettings.subtitleCharsPerSecond = DisplaySettings::InstantCharsPerSecond;
    manager.displaySettings.playerSubtitleCharsPerSecond = DisplaySettings::InstantCharsPerSecond;
}

}  // namespace engine::dialogue_test
