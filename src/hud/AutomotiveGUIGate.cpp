// When the dashboard's gauges may run: while the level is being driven or refuelled, the
// dashboard is active and its panel is shown.
#include "hud/AutomotiveGUI.h"
#include "level/GameManager.h"

namespace bd {

bool AutomotiveGUI::gaugesMayRun() const {
    const GameManager* level = GameManager::ins;
    if (!level) return false;
    if (!level->isPlaying()) return false;
    const RectTransform* panel = carPanel.get();
    return isActive && panel && panel->gameObject().activeSelf();
}

}  // namespace bd
