#pragma once
// The level's state. Most of the game acts only while the level is `Running`; pausing,
// refuelling and the end states stop the driving and the level's checks. The values are
// fixed: scene data, the traffic system and saved reports refer to them by number.
#include <string_view>

namespace bd {

enum class GameState : int {
    Paused = 0,
    VehicleMenu = 1,
    Loading = 2,
    LoadingCompleted = 3,
    Startup = 4,
    StartRunning = 5,
    Running = 6,
    LevelCompletedAnimation = 7,
    LevelCompleted = 8,
    LevelFailedAnimation = 9,
    LevelFailed = 10,
    QuitGameWindow = 11,
    LoadingLevel = 12,
    SettingsWindow = 13,
    StartPoliceCrashAnimation = 15,
    PoliceCrashAnimation = 16,
    GettingFuel = 17,
};

// The state's name as written in code ("Running"); "Unknown" for a value outside the list.
constexpr std::string_view gameStateName(GameState s) {
    switch (s) {
        case GameState::Paused:
            return "Paused";
        case GameState::VehicleMenu:
            return "VehicleMenu";
        case GameState::Loading:
            return "Loading";
        case GameState::LoadingCompleted:
            return "LoadingCompleted";
        case GameState::Startup:
            return "Startup";
        case GameState::StartRunning:
            return "StartRunning";
        case GameState::Running:
            return "Running";
        case GameState::LevelCompletedAnimation:
            return "LevelCompletedAnimation";
        case GameState::LevelCompleted:
            return "LevelCompleted";
        case GameState::LevelFailedAnimation:
            return "LevelFailedAnimation";
        case GameState::LevelFailed:
            return "LevelFailed";
        case GameState::QuitGameWindow:
            return "QuitGameWindow";
        case GameState::LoadingLevel:
            return "LoadingLevel";
        case GameState::SettingsWindow:
            return "SettingsWindow";
        case GameState::StartPoliceCrashAnimation:
            return "StartPoliceCrashAnimation";
        case GameState::PoliceCrashAnimation:
            return "PoliceCrashAnimation";
        case GameState::GettingFuel:
            return "GettingFuel";
    }
    return "Unknown";
}

}  // namespace bd
