/*
 * Opens only the pace to scene data; WalkerSystem keeps the rest.
 */
#include "platform/walkers/Walker.h"

#include "platform/core/Reflect.h"

namespace bd {

void Walker::describe(Describe<Walker>& d) {
    d.field("speed", &Walker::speed);
}

}  // namespace bd
