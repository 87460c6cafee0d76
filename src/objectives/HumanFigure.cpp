#include "objectives/HumanFigure.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "objectives/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/walkers/Walker.h"

namespace bd {

namespace {

void turn(const Ref<GameObject>& joint, Vec3 degrees) {
    if (GameObject* j = joint.get()) j->setLocalEulerAngles(degrees);
}

}  // namespace

void HumanFigure::awake() {
    findJoints();
    lastPosition_ = gameObject().position();
}

// Joints the scene data did not name are found by their usual names.
void HumanFigure::findJoints() {
    GameObject& o = gameObject();
    if (!body) body = o.find("Body");
    GameObject* b = body.get();
    auto child = [&](Ref<GameObject>& joint, const char* name) {
        if (!joint && b) joint = b->find(name);
    };
    child(head, "Head");
    child(leftArm, "LeftArm");
    child(rightArm, "RightArm");
    child(leftLeg, "LeftLeg");
    child(rightLeg, "RightLeg");
    if (!phone && b) phone = b->find("RightArm/Phone");
}

Animator* HumanFigure::animator() const {
    return gameObject().getComponent<Animator>();
}

const char* HumanFigure::pose() const {
    Animator* a = animator();
    if (!a) return "idle";
    if (a->GetBool("isDead")) return "dead";
    if (a->GetBool("isWaving")) return "waving";
    if (a->GetBool("isTexting")) return "texting";
    if (a->GetBool("isWalking")) return "walking";
    return "idle";
}

void HumanFigure::update() {
    // A paused world stands still: the figure holds its pose until the pause ends.
    if (Physics::paused()) return;
    phase_ += Time::deltaTime();
    const char* p = pose();
    const bool dead = std::strcmp(p, "dead") == 0;
    if (dead) {
        if (auto* walker = gameObject().getComponent<Walker>(); walker && walker->enabled())
            walker->setEnabled(false);
    }
    // How far into its stride a figure the walkers move is: it eases to rest while it stands
    // at a kerb or waits for someone ahead. Other walking figures always stride.
    const float dt = Time::deltaTime();
    if (!gameObject().getComponent<Walker>()) {
        stride_ = 1;
    } else if (dt > 0) {
        Vec3 moved = gameObject().position() - lastPosition_;
        moved.y = 0;
        const float moving = std::min(1.0f, magnitude(moved) / dt / 0.8f);
        stride_ += (moving - stride_) * std::min(1.0f, dt * 6);
    }
    lastPosition_ = gameObject().position();
    // Falling, the body pivots at the feet, gathering speed as it goes over, to lie face up.
    fallen_ = dead ? std::min(1.0f, fallen_ + Time::deltaTime() / std::max(fallTime, 1e-3f)) : 0;
    const float down = fallen_ * fallen_;
    turn(body, {-90 * down, 0, 0});
    if (GameObject* ph = phone.get()) ph->setActive(std::strcmp(p, "texting") == 0);
    const float tau = 6.2831853f;
    if (dead) {
        // The arms fly out and the head rolls aside as the body goes down.
        turn(head, {0, 0, 20 * down});
        turn(leftArm, {0, 0, -6 - 64 * down});
        turn(rightArm, {0, 0, 6 + 64 * down});
        turn(leftLeg, {0, 0, 0});
        turn(rightLeg, {0, 0, 0});
    } else if (std::strcmp(p, "waving") == 0) {
        // The right arm up, swinging from side to side above the head.
        const float swing = 25 * std::sin(phase_ * waveRate * tau);
        turn(head, {-5, 0, 0});
        turn(rightArm, {0, 0, 150 + swing});
        turn(leftArm, {0, 0, -8});
        turn(leftLeg, {0, 0, 0});
        turn(rightLeg, {0, 0, 0});
    } else if (std::strcmp(p, "texting") == 0) {
        // Head bent, both forearms forward holding the phone.
        turn(head, {35, 0, 0});
        turn(rightArm, {-70, 0, -20});
        turn(leftArm, {-70, 0, 20});
        turn(leftLeg, {0, 0, 0});
        turn(rightLeg, {0, 0, 0});
    } else if (std::strcmp(p, "walking") == 0) {
        const float s = 28 * stride_ * std::sin(phase_ * stepRate * tau);
        turn(head, {0, 0, 0});
        turn(leftLeg, {s, 0, 0});
        turn(rightLeg, {-s, 0, 0});
        turn(leftArm, {-s * 0.8f, 0, -5});
        turn(rightArm, {s * 0.8f, 0, 5});
    } else {
        turn(head, {0, 0, 0});
        turn(leftArm, {0, 0, -6});
        turn(rightArm, {0, 0, 6});
        turn(leftLeg, {0, 0, 0});
        turn(rightLeg, {0, 0, 0});
    }
}

void HumanFigure::describe(Describe<HumanFigure>& d) {
    d.field("body", &HumanFigure::body)
        .field("head", &HumanFigure::head)
        .field("leftArm", &HumanFigure::leftArm)
        .field("rightArm", &HumanFigure::rightArm)
        .field("leftLeg", &HumanFigure::leftLeg)
        .field("rightLeg", &HumanFigure::rightLeg)
        .field("phone", &HumanFigure::phone)
        .field("waveRate", &HumanFigure::waveRate)
        .field("stepRate", &HumanFigure::stepRate)
        .field("fallTime", &HumanFigure::fallTime);
}

}  // namespace bd
