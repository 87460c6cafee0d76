/*
 * Lets scene data set the two references, nothing more.
 */
#include "vehicle/JCollide.h"

namespace bd {

void JCollide::describe(Describe<JCollide>& d) {
    d.field("car", &JCollide::car).field("other", &JCollide::other);
}

}  // namespace bd
