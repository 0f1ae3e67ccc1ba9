/*
 * Turns a chat's list of shown entries into compact JSON text and back. Writing walks the records
 * once and folds neighbours with the same conversation into one run. Reading pulls values from a
 * streaming reader: the outer object is walked member by member, the run parser fills the records,
 * and the verdict is given only after the walk. Two kinds of failure stay apart on the way, broken
 * JSON (kept by the reader) and well-formed text of the wrong shape (kept in a damage message).
 */
#include "engine/dialogue/ChatHistory.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "engine/dialogue/JsonText.h"
#include "engine/store/Json.h"

namespace engine {

namespace {

// Accepts only a value held as a 64-bit integer, and checks the range before narrowing: 3000000000
// is refused instead of turning into some other id.
std::optional<int> entryId(const json::Scalar& value) {
    const std::int64_t* id = std::get_if<std::int64_t>(&value);
    if (id == nullptr || *id < std::numeric_limits<int>::min() ||
        *id > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(*id);
}

// Reads the value of "runs" into `records`. False when the text is malformed (the reader
// says why) or a run is damaged (`damage` says why).
bool readRuns(json::Reader& reader, std::vector<ChatRecord>& records, std::string& damage) {
    // A text that ends where a value should begin is malformed, not a damaged run.
    const auto cutShort = [&reader] { return reader.failed() && reader.atEnd(); };
    if (!reader.beginArray()) {
        if (!cutShort()) {
            damage = "'runs' is missing or not an array";
        }
        // False with `damage` left empty tells the caller to take the reason from the reader.
        return false;
    }
    for (std::size_t i = 0; reader.nextElement(); ++i) {
        std::optional<json::Scalar> title;
        if (reader.beginArray() && reader.nextElement()) {
            title = reader.readValue();
        }
        // Null both when the run is not an array or is empty and when its first value is not a
        // text, so one check below covers these cases.
        std::string* name = title ? std::get_if<std::string>(&*title) : nullptr;
        if (cutShort()) {
            return false;
        }
        if (name == nullptr) {
            damage = fmt::format("run {} does not begin with a conversation title", i);
            return false;
        }
        // Counts from 1 because item 0 of the run is the title; the number in the message is thus
        // the position in the array.
        for (std::size_t k = 1; reader.nextElement(); ++k) {
            std::optional<json::Scalar> value = reader.readValue();
            if (!value) {
                return false;
            }
            std::optional<int> id = entryId(*value);
            if (!id) {
                damage = fmt::format("run {} item {} is not an entry id", i, k);
                return false;
            }
            records.push_back({*name, *id});
        }
    }
    // The loop also stops when the reader fails, so running out of elements alone does not prove
    // the array was read whole.
    return !reader.failed();
}

}  // namespace

std::string ChatHistory::toText() const {
    std::string text = fmt::format(R"({{"v":{},"runs":[)", Version);
    const std::string* open = nullptr;
    for (const ChatRecord& record : records) {
        // A return to an earlier conversation opens a new run, which keeps the order: Ana 0, Ana
        // 1, Mom 1, Ana 2 becomes ["Ana",0,1],["Mom",1],["Ana",2].
        if (open == nullptr || *open != record.conversation) {
            text += open == nullptr ? "[" : "],[";
            appendJsonString(text, record.conversation);
            open = &record.conversation;
        }
        text += ',';
        text += std::to_string(record.entryId);
    }
    // With no records no run was opened, so only the outer array is closed: {"v":1,"runs":[]}.
    text += open == nullptr ? "]}" : "]]}";
    return text;
}

std::optional<ChatHistory> ChatHistory::fromText(std::string_view text, std::string& error) {
    // Read with the store's JSON reader, as the rest of the save data is: a damaged run is
    // named as soon as it is met, a malformed text as not JSON.
    json::Reader reader(text);
    std::optional<json::Scalar> version;
    std::optional<ChatHistory> history;
    std::string damage;
    if (reader.beginObject()) {
        while (std::optional<std::string> key = reader.nextMember()) {
            if (*key == "runs") {
                // Marks the member as present even if it holds no runs, which is how an empty
                // history differs from a missing one.
                history.emplace();
                if (!readRuns(reader, history->records, damage)) {
                    break;
                }
            } else if (std::optional<json::Scalar> value = reader.readValue()) {
                if (*key == "v") {
                    // Only stored here and judged after the loop, so "v" may stand before or after
                    // "runs".
                    version = std::move(value);
                }
            } else {
                break;
            }
        }
    }
    const auto refused = [&](std::string reason) {
        error = std::move(reason);
        return std::nullopt;
    };
    // Comes first because damage breaks off the walk with text still unread; the next check would
    // report that as invalid JSON.
    if (!damage.empty()) {
        return refused(std::move(damage));
    }
    if (reader.failed() || !reader.atEnd()) {
        return refused("not valid JSON: " +
                       (reader.failed() ? reader.error() : std::string("more data after the end")));
    }
    // A version written as a text, such as "1", counts as no version.
    const std::int64_t* number = version ? std::get_if<std::int64_t>(&*version) : nullptr;
    if (number == nullptr) {
        return refused("not a chat history (no version)");
    }
    if (*number != Version) {
        return refused(
            fmt::format("version {} is not supported (this build reads {})", *number, Version));
    }
    if (!history) {
        return refused("'runs' is missing or not an array");
    }
    return history;
}

}  // namespace engine
