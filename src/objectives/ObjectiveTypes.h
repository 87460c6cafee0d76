#pragma once
// Registers the level objectives (bus stops, parking, guidance, gas stations) for scene data,
// and checks a built scene's objectives beyond what the scene loader checks.
#include <string>

#include "platform/scene/SceneProblem.h"

namespace bd {

class World;

void registerObjectiveTypes();

// The bus stops' and trigger relays' own checks (see BusStop::checkScene and
// TriggerRelay::checkScene), for the scene check of the program.
void checkObjectiveScene(const World& world, const std::string& file, SceneProblems& problems);

}  // namespace bd
