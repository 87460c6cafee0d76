#include "platform/scene/JsonFile.h"

#include <fstream>
#include <sstream>

namespace bd {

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
    try {
        return std::make_shared<const nlohmann::json>(nlohmann::json::parse(text));
    } catch (const nlohmann::json::parse_error& e) {
        // Turn the byte offset into a line and column a designer can find.
        std::size_t offset = std::min<std::size_t>(e.byte, text.size());
        int line = 1, column = 1;
        for (std::size_t i = 0; i + 1 < offset; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string what = e.what();
        std::size_t colon = what.rfind(": ");
        problems.push_back(
            {path, "line " + std::to_string(line) + ", column " + std::to_string(column),
             "not valid JSON (" + (colon == std::string::npos ? what : what.substr(colon + 2)) +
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
