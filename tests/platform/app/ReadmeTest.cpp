// The README's examples work as written: each program command it shows runs and succeeds, its
// example scene passes the scene check against the game's real templates, its input script
// drives the bus, and every JSON snippet in its text is either a piece of that scene or an
// input event the script reader takes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "ProgramRun.h"
#include "platform/input/ScriptedInput.h"

namespace bd {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::lastLine;
using test::ProgramRun;
using test::runProgram;

struct Readme {
    std::vector<std::string> jsonBlocks;  // ```json fenced blocks
    std::vector<std::string> commands;    // indented lines that run the program, comment cut
    std::vector<std::string> snippets;    // inline code that holds a JSON key and its value
};

Readme readReadme() {
    std::ifstream in(std::string(BD_SOURCE_DIR) + "/README.md");
    Readme r;
    std::string line, block;
    bool inBlock = false;
    while (std::getline(in, line)) {
        if (line.rfind("```", 0) == 0) {
            if (inBlock) r.jsonBlocks.push_back(block);
            inBlock = !inBlock && line == "```json";
            block.clear();
            continue;
        }
        if (inBlock) {
            block += line + "\n";
            continue;
        }
        if (line.rfind("    busdriver ", 0) == 0) {
            std::string command = line.substr(4);
            command = command.substr(0, command.find('#'));
            command.erase(command.find_last_not_of(' ') + 1);
            r.commands.push_back(command);
            continue;
        }
        for (std::size_t a = line.find('`'); a != std::string::npos; a = line.find('`', a)) {
            std::size_t b = line.find('`', a + 1);
            if (b == std::string::npos) break;
            std::string code = line.substr(a + 1, b - a - 1);
            if (code.find("\":") != std::string::npos) r.snippets.push_back(code);
            a = b + 1;
        }
    }
    return r;
}

std::string withoutSpaces(std::string s) {
    std::erase_if(s, [](char c) { return c == ' ' || c == '\n'; });
    return s;
}

// The words of a command line after the program's name.
std::vector<std::string> words(const std::string& command) {
    std::istringstream in(command);
    std::vector<std::string> w;
    for (std::string word; in >> word;) w.push_back(word);
    w.erase(w.begin());
    return w;
}

std::string valueOf(const std::vector<std::string>& w, const std::string& option) {
    for (std::size_t i = 0; i + 1 < w.size(); ++i) {
        if (w[i] == option) return w[i + 1];
    }
    return {};
}

bool has(const std::vector<std::string>& w, const std::string& option) {
    return std::find(w.begin(), w.end(), option) != w.end();
}

class ReadmeTest : public ::testing::Test {
protected:
    void SetUp() override {
        readme = readReadme();
        for (const std::string& b : readme.jsonBlocks) {
            json j = json::parse(b, nullptr, false);
            ASSERT_FALSE(j.is_discarded()) << "a json block of the README is no JSON:\n" << b;
            if (j.is_array()) inputScript = b;
            if (j.is_object() && j.contains("objects")) scene = b;
        }
        ASSERT_FALSE(inputScript.empty()) << "the README shows no input script";
        ASSERT_FALSE(scene.empty()) << "the README shows no scene";
        char tmpl[] = "/tmp/bd-readme-XXXXXX";
        dir = mkdtemp(tmpl);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The command as a player types it in a fresh folder: the saved progress goes to a folder
    // of the test's own, and there is no display or sound card.
    ProgramRun run(const std::string& args, bool withErrors = false) {
        std::string prefix = "cd '" + dir.string() + "' && XDG_DATA_HOME='" +
                             (dir / "xdg").string() +
                             "' SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen";
        return runProgram(prefix, args, withErrors);
    }

    Readme readme;
    std::string inputScript, scene;
    fs::path dir;
};

TEST_F(ReadmeTest, EveryCommandRunsAsWritten) {
    ASSERT_GE(readme.commands.size(), 5u);
    for (const std::string& command : readme.commands) {
        SCOPED_TRACE(command);
        const std::vector<std::string> w = words(command);
        const bool ends = has(w, "--help") || has(w, "--check-scene") || has(w, "--max-seconds") ||
                          has(w, "--screenshot");
        ASSERT_TRUE(ends) << "a command in the README that would run until closed";
        const std::string input = valueOf(w, "--input");
        if (!input.empty()) std::ofstream(dir / input) << inputScript;
        std::string args = command.substr(command.find(' ') + 1);
        ProgramRun r = run(args);
        EXPECT_EQ(r.status, 0) << r.out;
        if (has(w, "--help")) {
            EXPECT_NE(r.out.find("--window WxH"), std::string::npos);
        }
        if (has(w, "--report")) {
            json report = lastLine(r.out);
            ASSERT_TRUE(report.is_object()) << r.out;
            EXPECT_TRUE(report.contains("scene")) << r.out;
        }
        const std::string shot = valueOf(w, "--screenshot");
        if (!shot.empty()) {
            EXPECT_GT(fs::file_size(dir / shot), 1000u);
        }
        if (!input.empty()) {
            // The script moves the bus: it stands elsewhere than in the same run without it.
            std::string plain = args;
            plain.erase(plain.find("--input " + input),
                        std::string("--input ").size() + input.size());
            json with = lastLine(r.out);
            json without = lastLine(run(plain).out);
            ASSERT_TRUE(with["busPosition"].is_array()) << r.out;
            ASSERT_TRUE(without["busPosition"].is_array());
            double moved = 0;
            for (int i = 0; i < 3; ++i) {
                double d =
                    with["busPosition"][i].get<double>() - without["busPosition"][i].get<double>();
                moved += d * d;
            }
            EXPECT_GT(std::sqrt(moved), 5.0) << with.dump() << "\n" << without.dump();
        }
    }
}

TEST_F(ReadmeTest, TheExampleScenePassesTheSceneCheck) {
    // A data folder with the game's own templates and the README's scene as Example.
    fs::create_directories(dir / "data/scenes");
    fs::create_directory_symlink(fs::path(BD_SOURCE_DIR) / "data/templates",
                                 dir / "data/templates");
    std::ofstream(dir / "data/scenes.json") << R"({"startup": "Example", "scenes": ["Example"]})";
    std::ofstream(dir / "data/scenes/Example.json") << scene;
    const std::string data = "BUSDRIVER_DATA='" + (dir / "data").string() + "' ";
    ProgramRun check = runProgram(data, "--check-scene Example", true);
    EXPECT_EQ(check.status, 0) << check.out;
    EXPECT_NE(check.out.find("Example: ok"), std::string::npos) << check.out;
    // And it plays: a headless second of it.
    ProgramRun play =
        runProgram(data + "SDL_AUDIODRIVER=dummy",
                   "--headless --scene Example --max-seconds 1 --report --data-dir '" +
                       (dir / "save").string() + "'");
    EXPECT_EQ(play.status, 0) << play.out;
    EXPECT_EQ(lastLine(play.out)["scene"], "Example") << play.out;
}

TEST_F(ReadmeTest, EverySnippetIsAPieceOfAnExample) {
    ASSERT_FALSE(readme.snippets.empty());
    const std::string sceneText = withoutSpaces(scene);
    for (const std::string& snippet : readme.snippets) {
        SCOPED_TRACE(snippet);
        json event = json::parse(snippet, nullptr, false);
        bool isEvent = false;
        for (const char* kind : {"key", "mouse", "move", "touch", "tilt", "click"}) {
            isEvent = isEvent || (event.is_object() && event.contains(kind));
        }
        if (!isEvent) {
            EXPECT_TRUE(sceneText.find(withoutSpaces(snippet)) != std::string::npos)
                << "not a piece of the README's example scene";
            continue;
        }
        event["at"] = 6;
        const std::string script = json::array({event}).dump();
        std::string error;
        EXPECT_NE(ScriptedInput::parse(script, "README.md", error), nullptr) << error;
        if (event.contains("click")) {
            // The object clicked is in the first level's screen.
            std::ofstream(dir / "click.json") << script;
            ProgramRun r = run("--headless --level 1 --input click.json --max-seconds 7", true);
            EXPECT_EQ(r.status, 0) << r.out;
            EXPECT_EQ(r.out.find("no UI node"), std::string::npos) << r.out;
        }
    }
}

}  // namespace
}  // namespace bd
