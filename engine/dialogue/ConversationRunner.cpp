/*
 * Drives one conversation as a state machine: an entry is reached, perhaps delayed, shown, typed
 * out, and then its links decide what comes next. Frame updates and menu choices push it forward,
 * and a bounded loop carries it through entries that need no waiting. Calls into the UI and
 * scripts may stop the conversation from inside, so the code checks that it is still active before
 * it goes on changing state. All endings pass through one function, which marks the end before it
 * calls out.
 */
#include "engine/dialogue/ConversationRunner.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/dialogue/ScriptRunner.h"

namespace engine {
namespace {

std::string place(const Conversation& conversation, const DialogueEntry& entry) {
    return fmt::format("conversation '{}' entry {}", conversation.title, entry.id);
}

}  // namespace

ConversationRunner::ConversationRunner(ConversationContext context, DialogueUI& ui,
                                       const Conversation& conversation)
    : context_(std::move(context)),
      ui_(ui),
      title_(conversation.title),
      conversation_(&conversation) {}

DialogueUI* ConversationRunner::liveUI() {
    DialogueUI* ui = ui_.get();
    if (ui == nullptr) {
        // There is no UI left to close, hence false.
        end(false);
    }
    return ui;
}

bool ConversationRunner::openUI(bool resumed) {
    DialogueUI* ui = liveUI();
    if (ui == nullptr) {
        return false;
    }
    ui->open(title_, resumed);
    // The UI may have stopped this runner while opening, so the answer is read afterwards.
    return active();
}

void ConversationRunner::start() {
    if (!openUI(false)) {
        return;
    }
    const DialogueEntry* first = conversation_->findEntry(conversation_->startEntryId);
    if (first == nullptr) {
        // The loader guarantees a start entry; a database built by hand may lack one.
        context_.log.error(fmt::format("Conversation '{}' has no start entry {}", title_,
                                       conversation_->startEntryId),
                           context_.logContext);
        // The UI is already open at this point, so it has to be closed again.
        end(true);
        return;
    }
    reach(*conversation_, *first);
    runUntilWait();
}

void ConversationRunner::resume(const Conversation& in, const DialogueEntry& after) {
    if (!openUI(true)) {
        return;
    }
    conversation_ = &in;
    entry_ = &after;
    line_ = context_.subtitle(in, after);
    // The recorded line counts as fully typed; otherwise currentLine() and revealedCharacters()
    // would disagree.
    revealed_ = line_.characterCount;
    state_ = State::Shown;
    // Lets the loop follow the links within this call instead of waiting for a frame.
    leadOnAtOnce_ = true;
    runUntilWait();
}

void ConversationRunner::update(double gameSeconds) {
    // Checked on each frame, so a destroyed UI also ends a conversation that is delayed or waiting
    // for a choice.
    if (active() && liveUI() == nullptr) {
        return;
    }
    // Frame deltas are differences of clock readings and do not add up exactly: a hair of
    // slack makes 15 frames of 0.1 s a delay of 1.5 s and 10 characters at 10 per second
    // whole after 1 s.
    constexpr double Slack = 1e-6;
    switch (state_) {
        case State::Delaying:
            waited_ += gameSeconds;
            if (waited_ + Slack >= entry_->delaySeconds) {
                show();
                // An entry without text asks to lead on at once, and this carries that out in the
                // same frame.
                runUntilWait();
            }
            break;
        case State::Revealing: {
            elapsed_ += gameSeconds;
            // Recomputed from the total time, so rounding does not pile up: at 10 characters per
            // second, 0.25 s gives 2 and 0.3 s gives 3.
            const double typed = std::floor(elapsed_ * charsPerSecond_ + Slack);
            // The limit is applied as a double, before the cast, so a long frame or a high speed
            // cannot overflow the int.
            const int count = static_cast<int>(std::min<double>(typed, line_.characterCount));
            if (count > revealed_) {
                revealed_ = count;
                DialogueUI* ui = liveUI();
                if (ui == nullptr) {
                    return;
                }
                ui->revealSubtitle(line_, revealed_);
                // The UI may have stopped the conversation during the reveal; without the state
                // check an ended runner would come back to life as Shown.
                if (state_ == State::Revealing && revealed_ >= line_.characterCount) {
                    state_ = State::Shown;
                }
            }
            break;
        }
        case State::Shown:
            // A whole line stays for at least the rest of the frame that finished it, and the
            // links are followed on the next one.
            leadOnAtOnce_ = true;
            runUntilWait();
            break;
        case State::AwaitingResponse:
        case State::Ended:
            break;
    }
}

bool ConversationRunner::choose(std::size_t index) {
    if (state_ != State::AwaitingResponse || index >= choices_.size()) {
        context_.log.warning(
            fmt::format("Response {} cannot be chosen in conversation '{}': {}", index, title_,
                        state_ == State::AwaitingResponse
                            ? fmt::format("the menu has {} choices", choices_.size())
                            : std::string("no response menu is up")),
            context_.logContext);
        return false;
    }
    // Copied, because clearing the choices destroys the element.
    const Target chosen = choices_[index];
    responses_.clear();
    choices_.clear();
    DialogueUI* ui = liveUI();
    if (ui == nullptr) {
        return false;
    }
    // The state still says a menu is up, but the choices are empty, so a second choice made from
    // inside this call is refused by the index check.
    ui->hideResponses();
    if (!active()) {
        // The choice itself was accepted, even though the UI ended the conversation while hiding
        // the menu.
        return true;
    }
    reach(*chosen.conversation, *chosen.entry);
    runUntilWait();
    return true;
}

void ConversationRunner::stop() {
    if (active()) {
        end(true);
    }
}

void ConversationRunner::reach(const Conversation& conversation, const DialogueEntry& entry) {
    conversation_ = &conversation;
    entry_ = &entry;
    // Dropped for each new entry, so one without text cannot pass its haste on to the next.
    leadOnAtOnce_ = false;
    if (entry.delaySeconds > 0) {
        state_ = State::Delaying;
        waited_ = 0.0;
        return;
    }
    show();
}

void ConversationRunner::show() {
    // The script runs first so that what it sets (and the alerts it raises) come with the line.
    if (!entry_->script.empty()) {
        context_.scripts.runScript(entry_->script, place(*conversation_, *entry_));
        if (!active()) {
            return;
        }
    }
    // Built after the script, and after any delay, so the text matches the language and story
    // state at the moment of showing.
    line_ = context_.subtitle(*conversation_, *entry_);
    revealed_ = 0;
    // Set before the UI is called, so that a stop from inside showSubtitle() is not overwritten
    // afterwards.
    state_ = State::Shown;
    DialogueUI* ui = liveUI();
    if (ui == nullptr) {
        return;
    }
    ui->showSubtitle(line_);
    if (!active()) {
        return;
    }
    if (line_.text.empty()) {
        leadOnAtOnce_ = true;
        return;
    }
    const DisplaySettings& settings = context_.displaySettings;
    const double speed =
        line_.isPlayer ? settings.playerSubtitleCharsPerSecond : settings.subtitleCharsPerSecond;
    // A line can have text but no visible characters; it is whole from the start and needs no
    // typing.
    if (DisplaySettings::isInstant(speed) || line_.characterCount == 0) {
        revealed_ = line_.characterCount;
        ui->revealSubtitle(line_, revealed_);
        return;
    }
    state_ = State::Revealing;
    charsPerSecond_ = speed;
    elapsed_ = 0.0;
}

void ConversationRunner::leadOn() {
    // Used up here; the loop goes round again only if the entry reached next asks for it.
    leadOnAtOnce_ = false;
    std::vector<Target> others;
    std::vector<Target> player;
    const StoryDatabase& database = context_.database;
    for (const EntryLink& link : entry_->links) {
        const Conversation* conversation = database.findConversation(link.conversation);
        const DialogueEntry* entry = conversation ? conversation->findEntry(link.entry) : nullptr;
        if (entry == nullptr) {
            context_.log.warning(
                fmt::format("{}: link to missing entry {} of '{}' skipped",
                            place(*conversation_, *entry_), link.entry, link.conversation),
                context_.logContext);
            continue;
        }
        // Runs for each link that resolves, even once a non-player target is found, so the choice
        // of next entry does not change how many conditions are evaluated.
        if (!context_.scripts.evaluateCondition(entry->condition, place(*conversation, *entry))) {
            continue;
        }
        (entry->isPlayer ? player : others).push_back({conversation, entry});
    }
    // Non-player entries win over player ones whatever the link order: with links to player A,
    // then non-player B, B is next.
    if (!others.empty()) {
        reach(*others.front().conversation, *others.front().entry);
        return;
    }
    if (player.size() == 1 && !context_.displaySettings.alwaysForceResponseMenu) {
        reach(*player.front().conversation, *player.front().entry);
        return;
    }
    // Also reached when the entry has no links or when they all lead to missing entries.
    if (player.empty()) {
        end(true);
        return;
    }
    // Kept in step with the responses filled below: index i in the UI's menu is target i here.
    choices_ = std::move(player);
    responses_.clear();
    for (const Target& choice : choices_) {
        responses_.push_back(context_.subtitle(*choice.conversation, *choice.entry));
    }
    // Set before the menu is shown, since choose() accepts a response only in this state.
    state_ = State::AwaitingResponse;
    if (DialogueUI* ui = liveUI()) {
        ui->showResponses(responses_);
    }
}

void ConversationRunner::runUntilWait() {
    int steps = 0;
    while (active() && state_ == State::Shown && leadOnAtOnce_) {
        // Counts within one call only. The 1000th step still runs and the 1001st ends the
        // conversation, so ordinary chains of empty entries pass.
        if (++steps > MaxStepsAtOnce) {
            context_.log.error(
                fmt::format(
                    "Conversation '{}' stopped: {} entries led on without a line or a wait (a loop "
                    "of entries without text?), last {}",
                    title_, MaxStepsAtOnce, place(*conversation_, *entry_)),
                context_.logContext);
            end(true);
            return;
        }
        leadOn();
    }
}

void ConversationRunner::end(bool closeUI) {
    if (state_ == State::Ended) {
        return;
    }
    // Remembered now, because the next line overwrites the state that tells it.
    const bool menuUp = state_ == State::AwaitingResponse;
    // Marked before any call into the UI, so a stop() coming back from close() does nothing.
    state_ = State::Ended;
    responses_.clear();
    choices_.clear();
    // Read directly, not through liveUI(), which would call back into this function.
    DialogueUI* ui = ui_.get();
    if (ui == nullptr) {
        return;
    }
    // The UI may have moved on to another conversation, whose link must stay. Dropping this
    // reference does not destroy the runner while the manager still holds one.
    if (ui->conversation() == this) {
        ui->conversation_->reset();
    }
    if (closeUI) {
        if (menuUp) {
            ui->hideResponses();
        }
        ui->close();
    }
}

std::string_view toString(ConversationRunner::State state) {
    switch (state) {
        case ConversationRunner::State::Delaying:
            return "Delaying";
        case ConversationRunner::State::Revealing:
            return "Revealing";
        case ConversationRunner::State::Shown:
            return "Shown";
        case ConversationRunner::State::AwaitingResponse:
            return "AwaitingResponse";
        case ConversationRunner::State::Ended:
            return "Ended";
    }
    return "?";
}

}  // namespace engine
