#include "engine/dialogue/detail/StoryJsonReader.h"

#include <algorithm>
#include <iterator>
#include <set>

#include <fmt/format.h>

namespace engine {
namespace {

using nlohmann::json;

// The parser reads its input one character at a time through this iterator, which leaves
// behind how far it got: the place of the last thing read.
struct TrackedIterator {
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    const char* at = nullptr;
    const char** reached = nullptr;

    reference operator*() const { return *at; }
    TrackedIterator& operator++() {
        *reached = ++at;
        return *this;
    }
    TrackedIterator operator++(int) {
        TrackedIterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const TrackedIterator& other) const { return at == other.at; }
};

// Line and column of offsets that only grow, counted as the parser counts them: the column is
// the number of characters read on the line.
class Positions {
public:
    explicit Positions(std::string_view text) : text_(text) {}

    std::string at(std::size_t offset) {
        offset = std::min(offset, text_.size());
        for (; scanned_ < offset; ++scanned_) {
            if (text_[scanned_] == '\n') {
                ++line_;
                lineStart_ = scanned_ + 1;
            }
        }
        return fmt::format("line {}, column {}", line_, offset - lineStart_);
    }

private:
    std::string_view text_;
    std::size_t scanned_ = 0;
    std::size_t line_ = 1;
    std::size_t lineStart_ = 0;
};

// Strips the "[json.exception.parse_error.101] " of a parser message.
std::string_view withoutTag(std::string_view message) {
    if (std::size_t end = message.find("] "); end != std::string_view::npos) {
        message.remove_prefix(end + 2);
    }
    return message;
}

/// Builds the document from the parser's events.
class DocumentBuilder {
public:
    DocumentBuilder(std::string_view text, const char*& reached)
        : begin_(text.data()), reached_(reached), positions_(text) {}

    bool null() { return put(nullptr); }
    bool boolean(bool value) { return put(value); }
    bool number_integer(json::number_integer_t value) { return put(value); }
    bool number_unsigned(json::number_unsigned_t value) { return put(value); }
    bool number_float(json::number_float_t value, const json::string_t&) { return put(value); }
    bool string(json::string_t& value) { return put(std::move(value)); }
    bool binary(json::binary_t& value) { return put(json::binary(std::move(value))); }
    bool start_object(std::size_t) {
        open_.push_back(add(json::object()));
        keys_.emplace_back();
        return true;
    }
    bool key(json::string_t& name) {
        if (!keys_.back().insert(name).second) {
            faults_.push_back({positions_.at(static_cast<std::size_t>(reached_ - begin_)),
                               fmt::format("field '{}' appears twice in one object", name)});
        }
        key_ = name;
        return true;
    }
    bool end_object() {
        open_.pop_back();
        keys_.pop_back();
        return true;
    }
    bool start_array(std::size_t) {
        open_.push_back(add(json::array()));
        return true;
    }
    bool end_array() {
        open_.pop_back();
        return true;
    }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& error) {
        // A syntax error names its place itself; a number out of range does not.
        const std::string_view message = withoutTag(error.what());
        if (message.starts_with("parse error")) {
            faults_.push_back({{}, std::string(message)});
        } else {
            faults_.push_back(
                {{}, fmt::format("parse error at {}: {}", positions_.at(position), message)});
        }
        return false;
    }

    json takeDocument() { return std::move(root_); }
    std::vector<JsonFault> takeFaults() { return std::move(faults_); }

private:
    bool put(json value) {
        add(std::move(value));
        return true;
    }
    // Puts a value where the document is now and gives its address, which stays valid while
    // the value is open: values are only added after it, inside it.
    json* add(json value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        json& parent = *open_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        json& slot = parent[key_];
        slot = std::move(value);
        return &slot;
    }

    const char* begin_;
    const char*& reached_;
    Positions positions_;
    json root_;
    std::vector<json*> open_;
    std::vector<std::set<std::string>> keys_;
    std::string key_;
    std::vector<JsonFault> faults_;
};

}  // namespace

StoryJson readStoryJson(std::string_view text) {
    const char* reached = text.data();
    DocumentBuilder builder(text, reached);
    const TrackedIterator first{text.data(), &reached};
    const TrackedIterator last{text.data() + text.size(), &reached};
    StoryJson result;
    if (json::sax_parse(first, last, &builder)) {
        result.document = builder.takeDocument();
    }
    result.faults = builder.takeFaults();
    return result;
}

}  // namespace engine
