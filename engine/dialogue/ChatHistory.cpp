#include "engine/dialogue/ChatHistory.h"

#include <cstdint>
#include <limits>

#include <fmt/format.h>

#include "engine/dialogue/JsonText.h"
#include "engine/dialogue/detail/StoryJson.h"

namespace engine {

using Json = nlohmann::json;

namespace {

std::optional<int> entryId(const Json& value) {
    if (value.is_number_unsigned()) {
        const auto id = value.get<std::uint64_t>();
        if (id <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            return static_cast<int>(id);
        }
    } else if (value.is_number_integer()) {
        const auto id = value.get<std::int64_t>();
        if (id >= std::numeric_limits<int>::min() && id <= std::numeric_limits<int>::max()) {
            return static_cast<int>(id);
        }
    }
    return std::nullopt;
}

}  // namespace

std::string ChatHistory::toText() const {
    std::string text = fmt::format(R"({{"v":{},"runs":[)", Version);
    const std::string* open = nullptr;
    for (const ChatRecord& record : records) {
        if (open == nullptr || *open != record.conversation) {
            text += open == nullptr ? "[" : "],[";
            appendJsonString(text, record.conversation);
            open = &record.conversation;
        }
        text += ',';
        text += std::to_string(record.entryId);
    }
    text += open == nullptr ? "]}" : "]]}";
    return text;
}

std::optional<ChatHistory> ChatHistory::fromText(std::string_view text, std::string& error) {
    const Json data = Json::parse(text.begin(), text.end(), nullptr, false);
    if (data.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    if (!data.is_object() || !data.contains("v") || !data["v"].is_number_integer()) {
        error = "not a chat history (no version)";
        return std::nullopt;
    }
    if (data["v"] != Version) {
        error = fmt::format("version {} is not supported (this build reads {})", data["v"].dump(),
                            Version);
        return std::nullopt;
    }
    auto runs = data.find("runs");
    if (runs == data.end() || !runs->is_array()) {
        error = "'runs' is missing or not an array";
        return std::nullopt;
    }
    ChatHistory history;
    for (std::size_t i = 0; i < runs->size(); ++i) {
        const Json& run = (*runs)[i];
        if (!run.is_array() || run.empty() || !run[0].is_string()) {
            error = fmt::format("run {} does not begin with a conversation title", i);
            return std::nullopt;
        }
        const std::string title = run[0].get<std::string>();
        for (std::size_t k = 1; k < run.size(); ++k) {
            std::optional<int> id = entryId(run[k]);
            if (!id) {
                error = fmt::format("run {} item {} is not an entry id", i, k);
                return std::nullopt;
            }
            history.records.push_back({title, *id});
        }
    }
    return history;
}

}  // namespace engine
