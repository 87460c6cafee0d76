/*
 * Chooses the data folder anew on each call: the root set by `setRoot`, else the environment
 * variable if not empty, else the folder fixed at compile time.
 */
#include "platform/scene/DataPaths.h"

#include <cstdlib>

#ifndef BD_DATA_DIR
#define BD_DATA_DIR "data"
#endif

namespace bd {

namespace {
std::string& overrideRoot() {
    static std::string r;
    return r;
}
}  // namespace

std::string DataPaths::root() {
    if (!overrideRoot().empty()) return overrideRoot();
    if (const char* env = std::getenv("BUSDRIVER_DATA"); env && *env) return env;
    return BD_DATA_DIR;
}

void DataPaths::setRoot(std::string dir) {
    overrideRoot() = std::move(dir);
}

}  // namespace bd
