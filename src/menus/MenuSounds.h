#pragma once
// The menus' two sounds, played through the shared sound manager when the scene has one.
namespace bd {
void playClickSound();
void playHintSound();
}  // namespace bd
