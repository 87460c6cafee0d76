#pragma once
// Writes pictures to PNG files (screenshots, test output).
#include <string>

#include "platform/core/Texture.h"

namespace bd {

class Screenshot {
public:
    // False, with the reason logged, when the image is empty or the file cannot be written.
    static bool writePng(const std::string& path, const Image& image);
};

}  // namespace bd
