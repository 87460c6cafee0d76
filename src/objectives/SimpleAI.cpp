/*
 * Switches the figure's animation to walking once, at its start, if it has an Animator.
 */
#include "objectives/SimpleAI.h"

#include "objectives/Animator.h"
#include "platform/core/GameObject.h"

namespace bd {

void SimpleAI::start() {
    if (auto* a = gameObject().getComponentInChildren<Animator>(true)) a->SetBool("isWalking", true);
}

void SimpleAI::describe(Describe<SimpleAI>&) {}

}  // namespace bd
