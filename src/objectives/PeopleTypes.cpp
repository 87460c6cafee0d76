/*
 * Binds the components of the pedestrians, their figures and the crowd to the names used in scene
 * data; a renamed class must keep its string here.
 */
#include "objectives/PeopleTypes.h"

#include "objectives/AIPeople.h"
#include "objectives/Animator.h"
#include "objectives/HumanFigure.h"
#include "objectives/SimpleAI.h"
#include "objectives/WalkingCrowd.h"
#include "platform/core/Reflect.h"

namespace bd {

void registerPeopleTypes() {
    Registry::add<AIPeople>("AIPeople");
    Registry::add<Animator>("Animator");
    Registry::add<HumanFigure>("HumanFigure");
    Registry::add<SimpleAI>("SimpleAI");
    Registry::add<WalkingCrowd>("WalkingCrowd");
}

}  // namespace bd
