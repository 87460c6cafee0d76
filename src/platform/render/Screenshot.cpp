/*
 * Checks that an image holds four bytes for every pixel before handing it to stb_image_write as a
 * PNG, and logs either kind of failure.
 */
#include "platform/render/Screenshot.h"

#include <stb_image_write.h>

#include "platform/core/Log.h"

namespace bd {

bool Screenshot::writePng(const std::string& path, const Image& image) {
    // Negative sides count as zero, since the cast would make them huge; a 2 by 3 image must hold
    // exactly 24 bytes.
    const std::size_t expected = static_cast<std::size_t>(std::max(image.width, 0)) *
                                 static_cast<std::size_t>(std::max(image.height, 0)) * 4;
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() != expected) {
        Log::error(Log::cat("screenshot: no picture to write to ", path, " (", image.width, "x",
                            image.height, ")"));
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                        image.width * 4)) {
        Log::error(Log::cat("screenshot: cannot write ", path));
        return false;
    }
    return true;
}

}  // namespace bd
