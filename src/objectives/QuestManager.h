#pragma once
// The level's guidance. While the level runs, the GPS arrow on the HUD points from the bus to
// the level's parking lot, and hides once the bus is within 30 m of it. When the level starts
// it hides every quest marker (no quest is offered during play) and shows the top panel's
// "QuestTime" group, where the level controller writes the parking countdown; it shows the
// group one frame after its own start, so the controller's start-up (which hides the group)
// is always over by then.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bd {

class GasStation;
class ParkingLot;
class QuestMarker;
class Text;

class QuestManager : public Component {
public:
    static QuestManager* ins;

    Ref<GameObject> gps;         // the HUD's GPS arrow, turned about the screen's axis
    Ref<GameObject> leftPoint;   // the bus's wheel 0: its left reference point
    Ref<GameObject> rightPoint;  // the bus's wheel 1: its right reference point
    Ref<ParkingLot> parkingLot;  // the level's lot, looked up when first needed

    // Quest bookkeeping, carried but not used in play: no quest is ever started.
    std::vector<Ref<QuestMarker>> questMarkers;
    float questTime = 0;
    float nextQuestTime = 0;
    bool questActive = false;
    bool questCompleted = false;
    int questType = 0;
    Ref<QuestMarker> currentQuestMarker;
    Ref<Text> questTimeText;
    std::vector<Ref<GasStation>> gasStations;
    Ref<GasStation> closestGasStation;
    bool headToGasStation = false;

    static constexpr float kHideDistance = 30;  // the arrow hides when the bus is nearer

    void updateGps(GameObject& target);
    void headToParkingLot();
    void findParkingLot();
    void hideQuestMarkers();

    static void describe(Describe<QuestManager>& d);

protected:
    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void onDestroy() override;

private:
    Routine showQuestTimeRoutine();
    void setGpsShown(bool shown);
};

}  // namespace bd
