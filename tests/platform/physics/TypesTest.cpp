/*
 * Registers the physics types, then looks up a sample of components by name and checks that each
 * has the named field and a create function.
 */
#include <gtest/gtest.h>

#include "platform/core/Reflect.h"
#include "platform/physics/PhysicsTypes.h"

namespace bd::test {
namespace {

TEST(PhysicsTypes, EveryComponentIsRegisteredWithItsFields) {
    registerPhysicsTypes();
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"Rigidbody", "isKinematic"},          {"BoxCollider", "size"},
        {"BoxCollider", "isTrigger"},          {"SphereCollider", "radius"},
        {"CapsuleCollider", "direction"},      {"MeshCollider", "planeSize"},
        {"WheelCollider", "suspensionSpring"}, {"WheelCollider", "sidewaysFriction"},
    };
    for (const auto& [type, field] : cases) {
        SCOPED_TRACE(type);
        const TypeInfo* t = Registry::find(type);
        // Ends the test on an unknown type, because the next checks read through t.
        ASSERT_NE(t, nullptr);
        EXPECT_NE(t->findField(field), nullptr) << field;
        // Asks only whether a function is set; nothing is created.
        EXPECT_TRUE(static_cast<bool>(t->create));
    }
}

}  // namespace
}  // namespace bd::test
