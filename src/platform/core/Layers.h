#pragma once
// The 32 object layers and their names. Physics masks and camera culling use layer numbers;
// scene data and game code look them up by name.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace bd {

class Layers {
public:
    static constexpr int kCount = 32;
    // -1 when no layer has that name.
    static int nameToLayer(std::string_view name);
    static const std::string& layerToName(int layer);
    static void setName(int layer, std::string name);
    // A mask with the bits of the named layers; unknown names add nothing.
    static std::uint32_t mask(std::initializer_list<std::string_view> names);
    static constexpr std::uint32_t kAll = 0xffffffffu;

private:
    static std::array<std::string, kCount>& names();
};

}  // namespace bd
