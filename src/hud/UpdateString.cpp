/*
 * Writes a fixed text or another Text's content into a target Text, on enable, every frame or on a
 * direct call. An unset target is filled in by awake from the same object.
 */
#include "hud/UpdateString.h"

#include "platform/core/Log.h"

namespace bd {

void UpdateString::awake() {
    if (!toString) toString = getComponent<Text>();
}

void UpdateString::onEnable() {
    if (gameObject().activeInHierarchy() && isActive && onEnableCopy) updateString();
}

void UpdateString::update() {
    if (isActive && updateEveryFrame) updateString();
}

void UpdateString::updateString() {
    Text* to = toString.get();
    if (!to) {
        Log::debug(gameObject().name + " : null toString!");
        return;
    }
    // The fixed text wins even when it is empty; with neither it nor a source, the target is
    // blanked instead of keeping its old text.
    if (useCustomString) {
        to->setText(customString);
    } else if (Text* from = fromString.get()) {
        to->setText(from->text);
    } else {
        to->setText("");
    }
}

void UpdateString::describe(Describe<UpdateString>& d) {
    using U = UpdateString;
    d.field("isActive", &U::isActive)
        .field("onEnable", &U::onEnableCopy)
        .field("update", &U::updateEveryFrame)
        .field("toString", &U::toString)
        .field("fromString", &U::fromString)
        .field("useCustomString", &U::useCustomString)
        .field("customString", &U::customString)
        .op("updateString", &U::updateString);
}

}  // namespace bd
