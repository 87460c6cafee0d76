/*
 * Registers the three walker components under the exact strings by which scene data asks for them,
 * tying strings to classes.
 */
#include "platform/walkers/WalkerTypes.h"

#include "platform/core/Reflect.h"
#include "platform/walkers/Pavement.h"
#include "platform/walkers/Walker.h"
#include "platform/walkers/WalkerSystem.h"

namespace bd {

void registerWalkerTypes() {
    Registry::add<Pavement>("Pavement");
    Registry::add<Walker>("Walker");
    Registry::add<WalkerSystem>("WalkerSystem");
}

}  // namespace bd
