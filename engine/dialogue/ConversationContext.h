#pragma once

#include <functional>
#include <string>

#include "engine/dialogue/DisplaySettings.h"
#include "engine/dialogue/StoryDatabase.h"
#include "engine/dialogue/Subtitle.h"

namespace engine {

class Log;
class ScriptRunner;

/// What a running conversation needs from the runtime that runs it, and no more: the story
/// it walks, the scripts and conditions it runs, how it shows lines, where it reports, and
/// how an entry becomes the line a UI gets.
///
/// Every member refers into the runtime (DialogueManager), which makes the context and
/// outlives every conversation it runs; the runtime stops its conversations before it changes
/// the database. Display settings are read when used, so a change reaches the next line.
struct ConversationContext {
    const StoryDatabase& database;
    ScriptRunner& scripts;
    const DisplaySettings& displaySettings;
    Log& log;
    /// What the conversation's log lines are about: the runtime that runs it.
    std::string logContext;
    /// The entry as dialogue UIs get it, in the current language; `entry` belongs to
    /// `conversation` of `database`.
    std::function<Subtitle(const Conversation& conversation, const DialogueEntry& entry)> subtitle;
};

}  // namespace engine
