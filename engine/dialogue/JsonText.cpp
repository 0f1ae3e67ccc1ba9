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
    const std::size_t start = out.size();
    fmt::format_to(std::back_inserter(out), "{}", value);
    if (out.find_first_of(".eE", start) == std::string::npos) {
        out += ".0";
    }
}

}  // namespace engine
