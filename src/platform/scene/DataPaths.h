#pragma once
// Where the game's data files live: the `data/` folder of the game, unless the environment
// variable BUSDRIVER_DATA names another one (tests point it at fixtures).
#include <string>

namespace bd {

class DataPaths {
public:
    static std::string root();
    static void setRoot(std::string dir);  // for tests and tools
    static std::string scenesDir() { return root() + "/scenes"; }
    static std::string templatesDir() { return root() + "/templates"; }
    static std::string sceneListFile() { return root() + "/scenes.json"; }
};

}  // namespace bd
