/*
 * Writes strings and floats into JSON text and gathers the header members of a saved document. A
 * reader passes each member to take() as it comes and, once all are read, asks error() whether the
 * header fits.
 */
#include "engine/dialogue/JsonText.h"

#include <iterator>

#include <fmt/format.h>

#include "engine/store/Json.h"

namespace engine {
namespace {

bool validUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
        } else if (const std::size_t length = json::utf8SequenceLength(text.substr(i))) {
            i += length;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

bool appendJsonString(std::string& out, std::string_view text) {
    json::appendString(out, text);
    return validUtf8(text);
}

void appendJsonFloat(std::string& out, double value) {
    // The search below starts here, so a dot or an e in earlier text does not count: 5.0 is
    // written as "5" and gets ".0", while "1e+20" stays as it is.
    const std::size_t start = out.size();
    fmt::format_to(std::back_inserter(out), "{}", value);
    if (out.find_first_of(".eE", start) == std::string::npos) {
        out += ".0";
    }
}

bool SavedHeader::take(std::string_view key, json::Scalar& value) {
    if (key == "format") {
        std::string* text = std::get_if<std::string>(&value);
        // The text is moved out, so `value` must not be read for it afterwards.
        format = text != nullptr ? std::optional(std::move(*text)) : std::nullopt;
        return true;
    }
    if (key == "version") {
        const std::int64_t* integer = std::get_if<std::int64_t>(&value);
        version = integer != nullptr ? std::optional(*integer) : std::nullopt;
        return true;
    }
    return false;
}

std::string SavedHeader::error(std::string_view expectedFormat, int expectedVersion) const {
    // A missing format compares unequal to every text, so it is reported here too.
    if (format != expectedFormat) {
        return fmt::format("'format' is not \"{}\"", expectedFormat);
    }
    if (!version) {
        return "'version' is missing or not an integer";
    }
    if (*version != expectedVersion) {
        return fmt::format("version {} is not supported (this build reads {})", *version,
                           expectedVersion);
    }
    return {};
}

}  // namespace engine
