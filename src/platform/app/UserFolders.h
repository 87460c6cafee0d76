#pragma once
// The user's own folders, as the desktop names them (the XDG user directories): the pictures
// folder is the one set as XDG_PICTURES_DIR in the user-dirs file of the user's configuration
// folder ($XDG_CONFIG_HOME, else ~/.config), else Pictures in the home folder.
#include <string>

namespace bd {

class UserFolders {
public:
    // The pictures folder; empty when there is no home folder to find it from.
    static std::string pictures();
    // Makes `dir` and the folders above it where missing. False, with the reason in `error`,
    // when it cannot be made or is not a folder.
    static bool make(const std::string& dir, std::string& error);
};

}  // namespace bd
