/*
 * Binds the objective component classes to the names that scene data uses for them, and runs the
 * objectives' own scene checks on behalf of the program. Registration has to come before scene
 * data that uses these names is read, while the checks need a world that is already built.
 */
#include "objectives/ObjectiveTypes.h"

#include "objectives/AIAirplane.h"
#include "objectives/AICarManager.h"
#include "objectives/AICarSoundFx.h"
#include "objectives/AirplaneController.h"
#include "objectives/AutoBarrier.h"
#include "objectives/BusStop.h"
#include "objectives/GasStation.h"
#include "objectives/ParkChecker.h"
#include "objectives/ParkingBay.h"
#include "objectives/ParkingLot.h"
#include "objectives/Passenger.h"
#include "objectives/PassengerSpawnPoint.h"
#include "objectives/QuestManager.h"
#include "objectives/QuestMarker.h"
#include "objectives/Secret.h"
#include "objectives/TriggerRelay.h"
#include "platform/core/Reflect.h"

namespace bd {

// The string, not the class name, is what scene data refers to, so renaming a class must leave its
// string alone. The pedestrians' components are registered separately, by registerPeopleTypes.
void registerObjectiveTypes() {
    Registry::add<BusStop>("BusStop");
    Registry::add<Passenger>("Passenger");
    Registry::add<PassengerSpawnPoint>("PassengerSpawnPoint");
    Registry::add<ParkingLot>("ParkingLot");
    Registry::add<ParkChecker>("ParkChecker");
    Registry::add<ParkingBay>("ParkingBay");
    Registry::add<QuestManager>("QuestManager");
    Registry::add<QuestMarker>("QuestMarker");
    Registry::add<GasStation>("GasStation");
    Registry::add<TriggerRelay>("TriggerRelay");
    Registry::add<Secret>("Secret");
    Registry::add<AICarManager>("AICarManager");
    Registry::add<AICarSoundFx>("AICarSoundFx");
    Registry::add<AutoBarrier>("AutoBarrier");
    Registry::add<AirplaneController>("AirplaneController");
    Registry::add<AIAirplane>("AIAirplane");
}

// Both checks get the same list, and the second runs whatever the first found, so one pass can
// report problems of both kinds.
void checkObjectiveScene(const World& world, const std::string& file, SceneProblems& problems) {
    BusStop::checkScene(world, file, problems);
    TriggerRelay::checkScene(world, file, problems);
}

}  // namespace bd
