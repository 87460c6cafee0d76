#pragma once
// The game's icons, drawn by code into one texture at start-up: white shapes with soft edges
// that the UI tints (round button, rounded panel, star, coin, arrow, pedal, steering wheel,
// fuel pump, gear, pause, settings, home, restart, next, lock, check, camera, horn, ...).
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Sprite.h"

namespace bd {

class SpriteAtlas {
public:
    static constexpr int kCell = 128;  // pixels per icon

    SpriteAtlas();

    // The atlas every scene uses, built on first use.
    static SpriteAtlas& shared();

    // An empty sprite (and false) for an unknown name.
    bool find(std::string_view name, Sprite& out) const;
    Sprite get(std::string_view name) const;
    std::vector<std::string> names() const;
    const std::shared_ptr<Texture>& texture() const { return texture_; }

private:
    std::shared_ptr<Texture> texture_;
    std::map<std::string, Sprite, std::less<>> sprites_;
};

}  // namespace bd
