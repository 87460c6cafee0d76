#pragma once
// A component that counts the contacts its object receives and keeps the last ones.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

namespace bd::test {

class ContactRecorder : public Component {
public:
    int entered = 0;
    int left = 0;
    int collisions = 0;
    std::vector<std::string> log;  // "enter:Name", "exit:Name", "hit:Name"
    Collision lastCollision;

    void onTriggerEnter(Collider& other) override {
        ++entered;
        log.push_back("enter:" + other.gameObject().name);
    }
    void onTriggerExit(Collider& other) override {
        ++left;
        log.push_back("exit:" + other.gameObject().name);
    }
    void onCollisionEnter(const Collision& c) override {
        ++collisions;
        lastCollision = c;
        log.push_back("hit:" + c.gameObject->name);
    }
};

}  // namespace bd::test
