// busdriver: the city-bus driving game.
#include <iostream>
#include <string>
#include <vector>

#include "platform/app/GameApp.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    bd::ParsedCommandLine parsed = bd::CommandLine::parse(args);
    if (!parsed.error.empty()) {
        std::cerr << "busdriver: " << parsed.error << "\n";
        return 2;
    }
    bd::GameApp app(parsed.options, bd::GameHooks{});
    return app.run();
}
