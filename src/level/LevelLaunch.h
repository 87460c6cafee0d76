#pragma once
// Starting a level straight from the command line (--level N, --bus I): the choices the
// level and vehicle screens would have stored, and the scene that plays the level.
#include <string>

namespace bd::LevelLaunch {

// Levels per chapter; chapter c plays levels (c-1)*15+1 ... c*15 in the scene "City" + c.
constexpr int kLevelsPerChapter = 15;
constexpr int kChapters = 3;
constexpr int kLevels = kChapters * kLevelsPerChapter;

// The scene of a level's chapter; "City1" while the game has no scene of that name (every
// level scene plays every level, see GameManager).
std::string sceneForLevel(int level);

// The level opens a chapter other than the first (16, 31): "Next" after the level before it
// goes on in that chapter's scene.
bool startsChapter(int level);

// The number of buses a level offers: the length of the first level scene's GameManager
// `vehicles` list, or -1 when that scene cannot be read.
int busCount();

// Why the command line's level (when >= 1) or bus (when >= 0) cannot be played, or empty.
std::string refusal(int level, int bus);

// Stores "CurrentLevelIndex" = level (when level >= 1) and "SelectedVehicle" = bus (when
// bus >= 0), each saved at once, and returns the scene to load for the level ("City1" for
// a level below 1, which keeps the stored level).
std::string apply(int level, int bus);

}  // namespace bd::LevelLaunch
