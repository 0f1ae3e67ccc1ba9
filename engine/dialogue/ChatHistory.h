#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One entry a chat has shown: an entry id of a conversation.
struct ChatRecord {
    std::string conversation;
    int entryId = 0;

    bool operator==(const ChatRecord&) const = default;
};

/// The recorded history of one chat, in the form it is kept in a text story variable (only
/// booleans, numbers and texts travel in save data):
///
///     {"v":1,"runs":[["Ana",0,1,2,4],["Mom",1]]}
///
/// Runs of consecutive entries of one conversation in the order they were shown: a title,
/// then entry ids. Save data is never run as code: a history is only ever parsed as JSON.
struct ChatHistory {
    static constexpr int Version = 1;

    std::vector<ChatRecord> records;

    /// The compact text form.
    std::string toText() const;
    /// Reads the text form. Damaged text (not JSON, another version, a run that is not a
    /// title followed by integer ids) gives nullopt and the reason in `error`.
    static std::optional<ChatHistory> fromText(std::string_view text, std::string& error);
};

}  // namespace engine
