// The level's values in the run report: what a scripted or headless run ended with.
#include <cmath>

#include "level/GameManager.h"
#include "platform/app/RunReport.h"
#include "platform/core/GameObject.h"
#include "platform/store/SaveStore.h"
#include "vehicle/WheelDrive.h"

namespace bd {

namespace {

double rounded(double v, double step) {
    return std::round(v / step) * step;
}

void fillReport(nlohmann::ordered_json& r) {
    GameManager* gm = GameManager::ins;
    if (!gm) return;
    r["state"] = std::string(gameStateName(gm->gameState));
    r["failReason"] = gm->failReason;
    r["level"] = gm->currentLevelIndex;
    r["coins"] = SaveStore::instance().getInt("TotalCoins", 0);
    r["earnedCoins"] = gm->earnedCoins;
    r["stars"] = gm->levelStars;
    r["crashes"] = gm->crashCount;
    r["passengersOnBoard"] = gm->passengersOnBoard;
    if (WheelDrive* bus = gm->bus.get()) {
        if (gm->dashboard()) r["fuel"] = rounded(gm->fuel(), 0.0001);
        r["busSpeed"] = rounded(bus->currentSpeed, 0.01);
        const Vec3 p = bus->gameObject().position();
        r["busPosition"] = {rounded(p.x, 0.001), rounded(p.y, 0.001), rounded(p.z, 0.001)};
    }
}

}  // namespace

void GameManager::installRunReport() {
    RunReport::setFiller(fillReport);
}

}  // namespace bd
