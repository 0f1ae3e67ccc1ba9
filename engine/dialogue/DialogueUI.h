#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/NotCopied.h"
#include "engine/core/Ref.h"
#include "engine/dialogue/Subtitle.h"

namespace engine {

class DialogueManager;

/// The conversation a dialogue UI shows, as the UI reaches it: the UI hands on the player's
/// choice and may stop it. A ConversationRunner is one; the UI knows no more of it.
class ShownConversation {
public:
    /// False once the conversation has ended.
    virtual bool active() const = 0;
    /// Takes response `index` of the menu that is up. False (with a warning) when none is up
    /// or the index is out of range.
    virtual bool choose(std::size_t index) = 0;
    /// Ends the conversation now: hides the menu and closes the UI.
    virtual void stop() = 0;

protected:
    ~ShownConversation() = default;
};

/// The common base kind of every dialogue UI: what the dialogue runtime shows a conversation
/// and its alerts through. Concrete UIs (StandardDialogueUI, ChatDialogueUI, a test's
/// recorder) override the calls they show; the base does nothing visible.
///
/// A UI shows one conversation at a time. The runtime calls, in a conversation's order:
///   1. open(title, resumed): a conversation starts in this UI (`resumed`: it continues after
///      a recorded entry instead of from its start);
///   2. for every entry the conversation reaches, showSubtitle(line) when the entry is shown
///      (after its delay, after its script ran). An entry without text comes too, with an
///      empty text: UIs that record history see it, UIs that draw skip it. Then
///      revealSubtitle(line, n) as the typewriter goes on, on the frames it does, until n is
///      line.characterCount; a line shown at once gets one revealSubtitle with the count;
///   3. showResponses(choices) when the player must choose, hideResponses() once chosen
///      (or when the conversation stops);
///   4. close(): the conversation ended (no link held) or was stopped. The UI stays the
///      runtime's current UI; it may keep showing what it showed.
/// Alerts come at any time: showAlert(text, seconds), hideAlert().
/// The save system calls recordForSave() on every dialogue UI before it takes the game data,
/// and gameDataReplaced() after a load or a reset of the game state replaced the variables.
///
/// The runtime a UI serves is given to it by that runtime (DialogueManager) when it makes the
/// UI its current one, runs a conversation in it or shows an alert in it; a UI never looks a
/// runtime up.
///
/// The calls run on the main thread, inside the frame step (or the game call) that caused
/// them. A UI may stop its conversation from inside a call; nothing that call began goes on.
class DialogueUI : public Component {
public:
    virtual void open(const std::string& /*title*/, bool /*resumed*/) {}
    virtual void close() {}
    virtual void showSubtitle(const Subtitle& /*line*/) {}
    /// `visibleCharacters` in 0..line.characterCount, growing.
    virtual void revealSubtitle(const Subtitle& /*line*/, int /*visibleCharacters*/) {}
    /// `responses` are the player's choices in the story's order; choose with selectResponse.
    virtual void showResponses(const std::vector<Subtitle>& /*responses*/) {}
    virtual void hideResponses() {}

    /// Shows an alert banner with `text` for `seconds` of game time (the runtime has already
    /// applied its minimum alert duration).
    virtual void showAlert(std::string_view /*text*/, double /*seconds*/) {}
    /// Hides the alert banner at once, whatever time it had left. Nothing when none shows.
    virtual void hideAlert() {}

    /// The save system is about to take the game data: write into the variable table what
    /// this UI keeps elsewhere (the chat UI records its chat).
    virtual void recordForSave() {}
    /// A load or a reset replaced the variables: drop what was shown from the old ones.
    virtual void gameDataReplaced() {}

    /// Takes response `index` of the menu shown now (0 is the first). False, with a
    /// warning in the log, when no menu is shown or the index is out of range.
    bool selectResponse(std::size_t index);
    /// The conversation running in this UI, or null.
    ShownConversation* conversation() const;
    bool hasConversation() const { return conversation() != nullptr; }
    /// The dialogue runtime this UI serves; missing until a runtime has used the UI, or once
    /// that runtime is destroyed. Dereference it where DialogueManager.h is included.
    const Ref<DialogueManager>& runtime() const { return runtime_; }

private:
    friend class DialogueManager;
    friend class ConversationRunner;
    /// A copy shows no conversation; it serves the same runtime.
    NotCopied<std::weak_ptr<ShownConversation>> conversation_;
    Ref<DialogueManager> runtime_;
};

}  // namespace engine
