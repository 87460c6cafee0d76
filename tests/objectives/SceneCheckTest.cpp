/*
 * Builds small scene documents from JSON text in an inert world, then compares the faults that
 * checkObjectiveScene reports with the expected ones. Text goes through ObjectBuilder first, and
 * the finished world goes to the check, both adding to one problem list. One document must give an
 * empty list, the other an exact list of messages.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "ObjectiveFixture.h"
#include "platform/scene/ObjectBuilder.h"

namespace bd::test {
namespace {

// Builds a scene document the way the scene check does (an inert world: nothing runs) and
// returns the objectives' own faults.
SceneProblems checkScene(const char* text) {
    openTestStore();
    SceneProblems problems;
    World scratch;
    scratch.setInert(true);
    ObjectBuilder builder(scratch, "Check.json", problems);
    scratch.beginBuild();
    builder.buildScene(nlohmann::json::parse(text));
    // References are resolved once the whole scene is built, since a relay's target such as "Stop"
    // names another object of the document.
    builder.resolveReferences();
    scratch.endBuild();
    // The list is shared with the check below, so it must still be empty here for the result to
    // hold objective faults alone; front() is evaluated only on failure, when there is an entry.
    EXPECT_TRUE(problems.empty()) << problems.front().text();
    checkObjectiveScene(scratch, "Check.json", problems);
    scratch.clear();
    return problems;
}

TEST(ObjectiveSceneCheck, TheStopTemplateAsPlacedInACityPasses) {
    EXPECT_TRUE(checkScene(R"({"objects": [
        {"name": "Stops", "children": [
            {"name": "MarketStop", "template": "objectives/BusStop", "position": [10, 0, 4]},
            {"name": "ParkStop", "template": "objectives/BusStop", "active": false}]}]})")
                    .empty());
}

TEST(ObjectiveSceneCheck, AStopWithTooFewPlacesOrNoZoneAndABrokenRelayAreRefused) {
    // Three spawn points are written but "Off" is inactive, so the message counts 2.
    SceneProblems problems = checkScene(R"({"objects": [
        {"name": "Stop", "components": [{"type": "BusStop"}], "children": [
            {"name": "SpawnPoints", "children": [
                {"name": "A", "components": [{"type": "PassengerSpawnPoint"}]},
                {"name": "B", "components": [{"type": "PassengerSpawnPoint"}]},
                {"name": "Off", "active": false, "components": [{"type": "PassengerSpawnPoint"}]}]}]},
        {"name": "Zone", "components": [
            {"type": "BoxCollider", "isTrigger": true},
            {"type": "TriggerRelay", "target": "Stop", "operation": "OnBusStopArrive"}]}]})");
    std::vector<std::string> texts;
    for (const SceneProblem& p : problems) texts.push_back(p.text());
    // Whole vectors are compared, so the order of the faults and their exact wording matter too.
    EXPECT_EQ(texts,
              (std::vector<std::string>{
                  "Check.json: Stop: bus stop: no child \"Trigger\" (the arrival zone)",
                  "Check.json: Stop: bus stop: has 2 passenger spawn points; a stop used in "
                  "level 1 needs at least 5",
                  "Check.json: Stop: bus stop: no passengerTemplates",
                  "Check.json: Zone: trigger relay: nothing on Stop answers \"OnBusStopArrive\""}));
}

}  // namespace
}  // namespace bd::test
