// When the dashboard's gauges may run: while the level is being driven or refuelled, the
// dashboard is active and its panel is shown.
#include "hud/AutomotiveGUI.h"
#if __has_include("level/GameManager.h")
#include "level/GameManager.h"
#define BD_HUD_HAS_LEVEL 1
#endif

namespace bd {

bool AutomotiveGUI::gaugesMayRun() const {
#ifdef BD_HUD_HAS_LEVEL
    GameManager* level = GameManager::ins;
    if (!level) return false;
    if (level->gameState != GameState::Running && level->gameState != GameState::GettingFuel) {
        return false;
    }
#else
    return false;
#endif
    RectTransform* panel = carPanel.get();
    return isActive && panel && panel->gameObject().activeSelf();
}

}  // namespace bd
