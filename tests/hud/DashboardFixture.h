#pragma once
// A bus with its dashboard in a running level: the level controller stands detached (only its
// state is read), the bus is moved by hand before each physics step, keys are pressed through
// a queued input source, and the master sound player and message line are in place.
#include <memory>
#include <vector>

#include "HudFixture.h"
#include "hud/AutomotiveGUI.h"
#include "level/GameManager.h"
#include "platform/input/Input.h"
#include "platform/input/InputSource.h"
#include "support/GameTestProcess.h"

namespace bd::test {

class DashboardFixture : public HudFixture {
protected:
    DashboardFixture() {
        level.gameState = GameState::Running;
        GameManager::ins = &level;
        AutomotiveGUI::current = nullptr;
        auto source = std::make_unique<QueuedInput>();
        keys = source.get();
        world.service<Input>().addSource(std::move(source));
        sounds = soundPlayer();
        bus = world.createObject("Bus");
        gui = dashboard("Dashboard");
        mixer().clearLog();
    }
    ~DashboardFixture() override {
        GameManager::ins = nullptr;
        AutomotiveGUI::current = nullptr;
    }

    // A dashboard below the bus with its panel, message line and lamps.
    AutomotiveGUI* dashboard(const char* name) {
        GameObject* o = world.createObject(name, bus);
        o->setActive(false);
        GameObject* panel = uiNode("Panel", o);
        auto* msg = uiNode("Msg", panel)->addComponent<DisplayMsg>();
        msg->msgTxt = text("Text", &msg->gameObject());
        auto* g = o->addComponent<AutomotiveGUI>();
        g->car = bus;
        g->carPanel = panel->getComponent<RectTransform>();
        g->consoleMsg = msg;
        g->lampLight = lamp("Lamp", panel);
        g->turnLeftLight = lamp("Left", panel);
        g->turnRightLight = lamp("Right", panel);
        g->temperatureLight = lamp("Temp", panel);
        g->fuelLight = lamp("Fuel", panel);
        g->gearTxt = text("Gear", panel);
        o->setActive(true);
        return g;
    }
    GameObject* lamp(const char* name, GameObject* panel) {
        GameObject* l = uiNode(name, panel);
        l->setActive(false);
        return l;
    }

    // One frame with one physics step; the bus moves by `velocity` (world m/s) first.
    void step(Vec3 velocity = {0, 0, 0}) {
        bus->setPosition(bus->position() + velocity * 0.02f);
        world.runFrame(0.02);
    }
    void steps(int n, Vec3 velocity = {0, 0, 0}) {
        for (int i = 0; i < n; ++i) step(velocity);
    }
    // Past the six-step start-up wait.
    void warmUp() {
        while (gui->waitInit > 0) step();
    }
    // A key pressed in the next frame and released in the one after.
    void press(const char* key) {
        InputEvent down;
        down.name = key;
        down.down = true;
        keys->pending.push_back(down);
        step();
        InputEvent up = down;
        up.down = false;
        keys->pending.push_back(up);
    }
    std::string line() const { return gui->consoleMsg->msgTxt->text; }

    GameManager level;
    QueuedInput* keys = nullptr;
    SndPlayer* sounds = nullptr;
    GameObject* bus = nullptr;
    AutomotiveGUI* gui = nullptr;
};

}  // namespace bd::test
