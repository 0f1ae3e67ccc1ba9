#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

/// The first ```json block of a format document under docs/ (found through
/// PHONESTORY_SOURCE_DIR), so that a document and its reader cannot drift apart. Empty when
/// the document or the block is missing.
inline std::string documentedExample(const std::string& document) {
    const char* root = std::getenv("PHONESTORY_SOURCE_DIR");
    std::ifstream file(std::string(root != nullptr ? root : ".") + "/docs/" + document);
    std::stringstream text;
    text << file.rdbuf();
    const std::string content = text.str();
    const std::size_t start = content.find("```json\n");
    const std::size_t end = content.find("```", start + 8);
    if (start == std::string::npos || end == std::string::npos) {
        return {};
    }
    return content.substr(start + 8, end - start - 8);
}

/// The messages of a load result's errors, in order.
template <class Result>
std::vector<std::string> errorMessages(const Result& result) {
    std::vector<std::string> lines;
    for (const auto& error : result.errors) {
        lines.push_back(error.message());
    }
    return lines;
}

}  // namespace testsupport
