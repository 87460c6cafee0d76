// Opens arbitrary bytes as the save store's file: a damaged file is moved aside and a fresh
// store starts, a readable one serves its values; either way the store then reads, writes and
// saves without fault.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/store/SaveStore.h"

namespace fs = std::filesystem;

namespace {

fs::path scratchDir() {
    static fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("bd_fuzz_store_" + std::to_string(::getpid()));
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = [] {
        bd::Log::setSink([](bd::LogLevel, std::string_view) {});
        scratchDir();
        // Registered once the folder's name is made, so it runs before that name is freed.
        std::atexit([] { fs::remove_all(scratchDir()); });
        return true;
    }();
    (void)quiet;
    const fs::path dir = scratchDir();
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        std::ofstream out(dir / "save.db", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        bd::SaveStore store(dir.string());
        int coins = store.getInt("TotalCoins", 0);
        float fuel = store.getFloat("Fuel", 1.0f);
        if (std::isnan(fuel)) __builtin_trap();  // a stored NaN cannot be read back
        store.getIntWithin("SelectedVehicle", 0, 0, 9);
        store.getFloatWithin("DrawDistance", 500.0f, 50.0f, 2000.0f);
        store.setInt("TotalCoins", coins / 2 + 1);
        store.setFloat("Fuel", 0.5f);
        store.setInt("LevelUnlocked_L1", 1);
        store.save();
    }
    {
        // What was saved is there when the folder opens again.
        bd::SaveStore again(dir.string());
        if (again.isPersistent() && again.getInt("LevelUnlocked_L1", 0) != 1) __builtin_trap();
    }
    return 0;
}
