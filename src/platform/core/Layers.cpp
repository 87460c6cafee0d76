#include "platform/core/Layers.h"

namespace bd {

std::array<std::string, Layers::kCount>& Layers::names() {
    static std::array<std::string, kCount> n = [] {
        std::array<std::string, kCount> a;
        a[0] = "Default";
        a[1] = "TransparentFX";
        a[2] = "Ignore Raycast";
        a[4] = "Water";
        a[5] = "UI";
        // The game's own layers, named here so that every scene and template can use them:
        // cameras leave them out by their culling masks (the dashboard's map draws neither
        // street furniture nor people, nor the puffs of dust on layer 1).
        a[9] = "Props";
        a[10] = "People";
        return a;
    }();
    return n;
}

int Layers::nameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    auto& n = names();
    for (int i = 0; i < kCount; ++i) {
        if (n[i] == name) return i;
    }
    return -1;
}

const std::string& Layers::layerToName(int layer) {
    static const std::string empty;
    if (layer < 0 || layer >= kCount) return empty;
    return names()[layer];
}

void Layers::setName(int layer, std::string name) {
    if (layer < 0 || layer >= kCount) return;
    names()[layer] = std::move(name);
}

std::uint32_t Layers::mask(std::initializer_list<std::string_view> list) {
    std::uint32_t m = 0;
    for (std::string_view name : list) {
        int l = nameToLayer(name);
        if (l >= 0) m |= 1u << l;
    }
    return m;
}

}  // namespace bd
