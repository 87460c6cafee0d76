/*
 * Writes messages to a text and clears the timed ones through a delayed call. The static `current`
 * pointer follows the lines on show: enabling a line takes it, disabling passes it on, and
 * destroying the line drops it so that it does not dangle. A delayed clear is matched to its
 * message by text, so it leaves a different, newer message in place.
 */
#include "hud/DisplayMsg.h"

#include "platform/core/World.h"

namespace bd {

DisplayMsg* DisplayMsg::current = nullptr;

void DisplayMsg::onEnable() {
    if (gameObject().activeInHierarchy()) current = this;
}

void DisplayMsg::onDisable() {
    if (current != this) return;
    // With no other line shown, this one stays current: what it is told waits on it.
    for (DisplayMsg* line : world().findObjectsOfType<DisplayMsg>(false)) {
        if (line != this && !line->isDestroyed() && line->isActiveAndEnabled()) {
            current = line;
            return;
        }
    }
}

void DisplayMsg::onDestroy() {
    if (current == this) current = nullptr;
}

void DisplayMsg::displayMsg(const std::string& msg, float timed) {
    Text* txt = msgTxt.get();
    if (msg.empty()) {
        if (!lastTimedMsg.empty()) cancelInvoke("timedClearMsg");
        lastTimedMsg.clear();
        if (txt) txt->setText("");
        return;
    }
    if (txt) {
        txt->setText(msg);
        txt->gameObject().setActive(true);
    }
    if (timed > 0) {
        // The earlier call has to go first: left running, it would cut the new message short when
        // both have the same text.
        if (!lastTimedMsg.empty()) cancelInvoke("timedClearMsg");
        lastTimedMsg = msg;
        invoke("timedClearMsg", timed);
    }
}

void DisplayMsg::timedClearMsg() {
    Text* txt = msgTxt.get();
    // When a timed "Lights ON" was replaced by an untimed "Bingo Fuel", the texts differ here and
    // the newer message stays.
    if (!txt || txt->text != lastTimedMsg) return;
    lastTimedMsg.clear();
    txt->setText("");
}

void DisplayMsg::show(const std::string& msg, float timed) {
    if (current) current->displayMsg(msg, timed);
}

void DisplayMsg::showAll(const std::string& msg, float timed) {
    World* world = World::currentOrNull();
    if (!world) return;
    for (DisplayMsg* line : world->findObjectsOfType<DisplayMsg>(false)) {
        line->displayMsg(msg, timed);
    }
}

void DisplayMsg::describe(Describe<DisplayMsg>& d) {
    d.field("msgTxt", &DisplayMsg::msgTxt)
        .field("lastTimedMsg", &DisplayMsg::lastTimedMsg)
        .op("displayMsg", &DisplayMsg::displayUntimed)
        .op("displayQuickMsg", &DisplayMsg::displayQuickMsg)
        .op("timedClearMsg", &DisplayMsg::timedClearMsg);
}

}  // namespace bd
