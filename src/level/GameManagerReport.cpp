// The level's values in the run report: what a scripted or headless run ended with.
#include <cmath>

#include "level/GameManager.h"
#include "platform/app/RunReport.h"
#include "platform/core/GameObject.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Text.h"
#include "vehicle/WheelDrive.h"

namespace bd {

namespace {

// Rounded to 1 / perUnit; dividing by a whole number gives the double nearest the short
// decimal, so the report prints 0.839 and not 0.8390000000000001.
double rounded(double v, double perUnit) {
    return std::round(v * perUnit) / perUnit;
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
    // The countdown stands still once the level has ended: what was left to spare.
    r["remainingTime"] = rounded(gm->remainingParkingTime, 10);
    // What the message dialog tells the player at the end of the run, if it is open.
    if (GameObject* dialog = gm->messageDialog.get(); dialog && dialog->activeSelf()) {
        if (GameObject* t = dialog->find("Text")) {
            if (auto* text = t->getComponent<Text>()) r["message"] = text->text;
        }
    }
    if (WheelDrive* bus = gm->bus.get()) {
        if (gm->dashboard()) r["fuel"] = rounded(gm->fuel(), 10000);
        r["busSpeed"] = rounded(bus->currentSpeed, 100);
        const Vec3 p = bus->gameObject().position();
        r["busPosition"] = {rounded(p.x, 1000), rounded(p.y, 1000), rounded(p.z, 1000)};
    }
}

}  // namespace

void GameManager::installRunReport() {
    RunReport::setFiller(fillReport);
}

}  // namespace bd
