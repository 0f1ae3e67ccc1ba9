#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/dialogue/ConversationContext.h"
#include "engine/dialogue/DialogueUI.h"
#include "engine/dialogue/StoryDatabase.h"
#include "engine/dialogue/Subtitle.h"

namespace engine {

/// One running conversation: walks the entries of the story database and shows them through
/// one dialogue UI. Made and owned by the DialogueManager (start a conversation there); game
/// code reads its state and the UI chooses responses through DialogueUI::selectResponse.
///
/// Walking, from an entry that has been shown:
///   - Every link whose target entry's condition holds is followed; conditions are evaluated
///     in the story's link order, each once per step.
///   - When some holding link leads to a non-player entry, the first of them is next.
///   - Otherwise the player's entries are the choices: a single one is taken at once unless
///     DisplaySettings::alwaysForceResponseMenu is on; two or more (or one, forced) make a
///     response menu, and the conversation waits for a choice.
///   - When no link holds, the conversation ends.
/// Reaching an entry: wait its delay in game time; then run its script (a failing or runaway
/// script is logged and the conversation goes on), then show it. A line reveals at the
/// typewriter speed of its speaker (DisplaySettings), counted in visible characters per
/// second of game time; an instant speed shows it whole at once. A line that is whole leads
/// on at the next frame's update; an entry without text leads on at once.
///
/// Frames: start() and resume() run up to the first wait inside the call (the first line
/// usually shows in it); update() runs once per frame from the manager's onUpdate; choose()
/// leads on inside the call. A conversation whose entries lead on at once more than
/// MaxStepsAtOnce times in one go (a loop of entries without text) is stopped with an error.
///
/// The runner reaches its runtime only through its ConversationContext; it holds pointers
/// into the context's database, and the manager stops every runner before it changes its
/// database. Main thread only.
class ConversationRunner final : public ShownConversation {
public:
    static constexpr int MaxStepsAtOnce = 1000;

    enum class State {
        /// Waiting for the current entry's delay to pass.
        Delaying,
        /// The current line is being typed.
        Revealing,
        /// The current line is whole; the next update leads on.
        Shown,
        /// A response menu is up.
        AwaitingResponse,
        Ended,
    };

    /// `conversation` belongs to `context.database`. Use DialogueManager to make runners.
    ConversationRunner(ConversationContext context, DialogueUI& ui,
                       const Conversation& conversation);
    ConversationRunner(const ConversationRunner&) = delete;
    ConversationRunner& operator=(const ConversationRunner&) = delete;

    /// Opens the UI and reaches the conversation's start entry.
    void start();
    /// Opens the UI as resumed and leads on from `after` (an entry of `in`) as if it had just
    /// been shown: its script does not run again and it is not shown again.
    void resume(const Conversation& in, const DialogueEntry& after);
    /// Advances delays and the typewriter by `gameSeconds` (this frame's game-time delta).
    void update(double gameSeconds);
    /// Takes response `index` of the menu that is up. False (with a warning) when none is up
    /// or the index is out of range.
    bool choose(std::size_t index) override;
    /// Ends the conversation now: hides the menu and closes the UI. Nothing when it ended.
    void stop() override;

    State state() const { return state_; }
    bool active() const override { return state_ != State::Ended; }
    /// The title of the conversation it was started with.
    const std::string& title() const { return title_; }
    /// The entry reached last (shown, being shown or delayed), or null after an end before
    /// any entry. Valid while the manager's database is unchanged.
    const DialogueEntry* currentEntry() const { return entry_; }
    /// The conversation of currentEntry() (a link may have led into another one).
    const Conversation* currentConversation() const { return conversation_; }
    /// The line shown last, as the UI got it.
    const Subtitle& currentLine() const { return line_; }
    /// Visible characters of currentLine() revealed so far.
    int revealedCharacters() const { return revealed_; }
    /// The choices of the menu that is up; empty when none is.
    const std::vector<Subtitle>& responses() const { return responses_; }
    /// The UI it shows in, or null when that UI has been destroyed.
    DialogueUI* ui() const { return ui_.get(); }

private:
    struct Target {
        const Conversation* conversation;
        const DialogueEntry* entry;
    };

    /// Opens the UI; false when the conversation ended (no UI, or stopped from inside open).
    bool openUI(bool resumed);
    void reach(const Conversation& conversation, const DialogueEntry& entry);
    void show();
    void leadOn();
    /// Leads on while the state says "at once"; stops a loop that never waits.
    void runUntilWait();
    void end(bool closeUI);
    /// The UI, or null after ending the conversation because it is gone.
    DialogueUI* liveUI();

    ConversationContext context_;
    Ref<DialogueUI> ui_;
    std::string title_;
    const Conversation* conversation_ = nullptr;
    const DialogueEntry* entry_ = nullptr;
    State state_ = State::Shown;
    bool leadOnAtOnce_ = false;
    double waited_ = 0.0;
    double elapsed_ = 0.0;
    double charsPerSecond_ = 0.0;
    int revealed_ = 0;
    Subtitle line_;
    std::vector<Subtitle> responses_;
    std::vector<Target> choices_;
};

std::string_view toString(ConversationRunner::State state);

}  // namespace engine
