/*
 * Writes and reads the JSON text of saved documents. The append functions add to the end of the
 * caller's string, so a document grows piece by piece. readEnvelope() goes the other way: it walks
 * one object's members in whatever order they come, keeps the format and version itself and hands
 * the rest to the callback.
 */
#include "engine/dialogue/JsonText.h"

#include <cstdint>
#include <iterator>
#include <optional>
#include <utility>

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
    // Checks the input, since `out` already holds the replacements.
    return validUtf8(text);
}

void appendJsonFloat(std::string& out, double value) {
    const std::size_t start = out.size();
    fmt::format_to(std::back_inserter(out), "{}", value);
    // The search begins at `start`, so a '.' or 'e' already in `out` does not count. 5.0 is
    // formatted as "5" and becomes "5.0"; 1e+20 has its 'e' and stays.
    if (out.find_first_of(".eE", start) == std::string::npos) {
        out += ".0";
    }
}

void appendEnvelope(std::string& out, std::string_view format, int version) {
    out += R"({"format":)";
    appendJsonString(out, format);
    fmt::format_to(std::back_inserter(out), R"(,"version":{})", version);
}

bool readEnvelope(json::Reader& reader, std::string_view format, int version,
                  const EnvelopeMember& member, std::string& error) {
    std::optional<std::string> readFormat;
    std::optional<std::int64_t> readVersion;
    // Takes the reason by value because one call below passes `error` itself.
    const auto damaged = [&](std::string reason) {
        error = std::move(reason);
        return false;
    };
    if (!reader.beginObject()) {
        return damaged(reader.error());
    }
    while (std::optional<std::string> key = reader.nextMember()) {
        if (*key != "format" && *key != "version") {
            // The envelope is judged only after the loop, so the callback may have stored members
            // of a document that is then refused for its version.
            if (!member(*key, reader, error)) {
                return damaged(error.empty() ? reader.error() : error);
            }
            continue;
        }
        std::optional<json::Scalar> value = reader.readValue();
        if (!value) {
            break;
        }
        // A value of another type counts as missing.
        if (*key == "format") {
            std::string* text = std::get_if<std::string>(&*value);
            readFormat = text != nullptr ? std::optional(std::move(*text)) : std::nullopt;
        } else {
            const std::int64_t* integer = std::get_if<std::int64_t>(&*value);
            readVersion = integer != nullptr ? std::optional(*integer) : std::nullopt;
        }
    }
    // The loop also ends when the reader fails, which must not pass for the end of the object.
    if (reader.failed()) {
        return damaged(reader.error());
    }
    // A missing format is an empty optional, which is unequal to every string.
    if (readFormat != format) {
        return damaged(fmt::format("'format' is not \"{}\"", format));
    }
    if (!readVersion) {
        return damaged("'version' is missing or not an integer");
    }
    if (*readVersion != version) {
        return damaged(fmt::format("version {} is not supported (this build reads {})",
                                   *readVersion, version));
    }
    return true;
}

}  // namespace engine
