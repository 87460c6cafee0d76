/*
 * Pairs component classes with the type names that scene data uses for them. The strings are part
 * of the scene format: changing one breaks the match with scenes that already use it.
 */
#include "tools/ToolTypes.h"

#include "tools/ActionEvents.h"
#include "tools/DebugTools.h"
#include "tools/DisableEvent.h"
#include "tools/KeyListener.h"
#include "tools/LookAt.h"
#include "tools/MoveObject.h"
#include "tools/Movement.h"
#include "tools/Spinning.h"

namespace bd {

void registerToolTypes() {
    Registry::add<ActionEvents>("ActionEvents");
    Registry::add<DisableEvent>("DisableEvent");
    Registry::add<DebugTools>("DebugTools");
    Registry::add<KeyListener>("KeyListener");
    Registry::add<MoveObject>("MoveObject");
    Registry::add<Spinning>("Spinning");
    Registry::add<Movement>("Movement");
    Registry::add<LookAt>("LookAt");
}

}  // namespace bd
