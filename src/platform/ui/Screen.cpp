/*
 * Keeps the window size in two variables shared by the whole program, 1280x720 until setSize is
 * called.
 */
#include "platform/ui/Screen.h"

#include <algorithm>

namespace bd {

namespace {
int gWidth = 1280;
int gHeight = 720;
}  // namespace

int Screen::width() {
    return gWidth;
}
int Screen::height() {
    return gHeight;
}

void Screen::setSize(int width, int height) {
    gWidth = std::max(1, width);
    gHeight = std::max(1, height);
}

}  // namespace bd
