#include "platform/scene/JsonFile.h"

#include <fstream>
#include <sstream>

namespace bd {

namespace {

// Line and column (from 1) of a byte of the text.
std::string placeOf(const std::string& text, std::size_t offset) {
    int line = 1, column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The offset of the first bracket that opens a level deeper than `limit`, or npos.
std::size_t tooDeep(const std::string& text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > limit) return i;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return std::string::npos;
}

}  // namespace

std::shared_ptr<const nlohmann::json> JsonFile::read(const std::string& path,
                                                     SceneProblems& problems) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problems.push_back({path, "", "the file cannot be opened"});
        return nullptr;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    if (std::size_t deep = tooDeep(text, kMaxDepth); deep != std::string::npos) {
        problems.push_back(
            {path, placeOf(text, deep),
             "nested deeper than " + std::to_string(kMaxDepth) + " levels of objects and arrays"});
        return nullptr;
    }
    try {
        return std::make_shared<const nlohmann::json>(nlohmann::json::parse(text));
    } catch (const nlohmann::json::parse_error& e) {
        // Turn the byte offset into a line and column a designer can find.
        std::size_t offset = std::min<std::size_t>(e.byte, text.size());
        std::string what = e.what();
        std::size_t colon = what.rfind(": ");
        problems.push_back({path, placeOf(text, offset > 0 ? offset - 1 : 0),
                            "not valid JSON (" +
                                (colon == std::string::npos ? what : what.substr(colon + 2)) +
                                ")"});
        return nullptr;
    } catch (const nlohmann::json::exception& e) {
        // Well-formed text the reader still cannot hold, such as a number too large for a
        // double (1e999).
        std::string what = e.what();
        std::size_t colon = what.rfind("] ");
        problems.push_back({path, "",
                            "not valid JSON (" +
                                (colon == std::string::npos ? what : what.substr(colon + 2)) +
                                ")"});
        return nullptr;
    }
}

}  // namespace bd
