/*
 * Finds a layout by name, builds it alone in a throwaway world and checks the resulting objects; a
 * failed ASSERT ends only this function, not the calling test.
 */
#include "scenarios/LayoutCheck.h"

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/scene/JsonTemplate.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/TemplateLibrary.h"

namespace bd {

void expectLayoutBuilds(const std::string& name) {
    SceneProblems problems;
    Template t;
    ASSERT_TRUE(TemplateLibrary::instance().find(name, t, problems)) << name;
    World scratch;
    scratch.setInert(true);
    auto* json = dynamic_cast<const JsonTemplate*>(t.source());
    ASSERT_NE(json, nullptr);
    GameObject* root = json->build(scratch, nullptr, problems);
    // Reported before the root is checked, so a build that returns null still shows its problems.
    for (const SceneProblem& p : problems) ADD_FAILURE() << p.text();
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->find("SpawnPoint"), nullptr);
    int spots = 0;
    // A matching tag adds 1, any other 0.
    for (GameObject* o : scratch.allObjects()) spots += o->tag == "ParkingSpot";
    EXPECT_EQ(spots, 2) << name;
}

}  // namespace bd
