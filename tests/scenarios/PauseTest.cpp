// The pause window in the real city with the real starter bus: while it is open the bus
// stands where it was, at the speed it had, its dust and exhaust puffs hang still and its
// sounds hold, and after closing it drives on at that speed with its engine going on.
#include <gtest/gtest.h>

#include "level/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleEffect.h"
#include "scenarios/ScenarioRun.h"
#include "vehicle/InputManager.h"
#include "vehicle/WheelDrive.h"

namespace bd::scenario {
namespace {

constexpr double kPauseAt = 6;     // seconds of driving before the pause
constexpr double kPauseFor = 2.5;  // how long the pause window stays open

// Where the bus's puffs are and how old: any puff that moves, ages, is born or dies changes it.
double puffSignature(GameObject& bus) {
    double sum = 0;
    for (ParticleEffect* fx : bus.getComponentsInChildren<ParticleEffect>()) {
        for (const ParticleEffect::Particle& p : fx->particles()) {
            sum += 1 + p.position.x + p.position.y + p.position.z + p.age;
        }
    }
    return sum;
}

TEST(Pause, TheBusStandsStillAndDrivesOnAtItsSpeed) {
    RunOptions o;
    o.maxSeconds = 20;
    o.everyFrame = [start = -1.0](World& w, Notes& n) mutable {
        GameManager* gm = GameManager::ins;
        WheelDrive* bus = gm ? gm->bus.get() : nullptr;
        if (!bus) return;
        Rigidbody* rb = bus->gameObject().getComponent<Rigidbody>();
        const double now = w.time().time;
        if (start < 0) start = now;
        const double t = now - start;
        // Full gas straight ahead, through the pedal's input, until the pause.
        if (t < kPauseAt && InputManager::ins) InputManager::ins->gasInputMobile = 1;
        const Vec3 p = bus->gameObject().position();
        GameObject* cam = w.find("Main Camera");
        const Vec3 c = cam ? cam->position() : Vec3(0);
        const float speed = glm::length(rb->velocity());
        if (t >= kPauseAt && !n.count("pausedSpeed")) {
            gm->showPauseWindow();
            n["pausedState"] = int(gm->gameState);
            n["pausedSpeed"] = speed;
            n["pausedX"] = p.x, n["pausedY"] = p.y, n["pausedZ"] = p.z;
            n["camX"] = c.x, n["camY"] = c.y, n["camZ"] = c.z;
            n["puffs"] = puffSignature(bus->gameObject());
        }
        // At the end of the pause nothing has moved, the view neither.
        if (n.count("pausedSpeed") && !n.count("endSpeed") && t >= kPauseAt + kPauseFor) {
            n["endSpeed"] = speed;
            n["moved"] = glm::length(p - Vec3(n["pausedX"], n["pausedY"], n["pausedZ"]));
            n["displayedSpeed"] = bus->currentSpeed;
            n["cameraMoved"] = glm::length(c - Vec3(n["camX"], n["camY"], n["camZ"]));
            n["puffsAtEnd"] = puffSignature(bus->gameObject());
            n["busSounds"] = n["heldSounds"] = 0;
            for (AudioSource* s : bus->gameObject().getComponentsInChildren<AudioSource>()) {
                if (!s->isPlaying()) continue;
                n["busSounds"] += 1;
                n["heldSounds"] += s->isPaused();
            }
            gm->closePauseWindow();
            n["resumedState"] = int(gm->gameState);
        }
        // The first frame after the pause: still rolling at the speed it had.
        if (n.count("endSpeed") && !n.count("afterSpeed") && t >= kPauseAt + kPauseFor + 0.1) {
            n["afterSpeed"] = speed;
            n["afterMoved"] = glm::length(p - Vec3(n["pausedX"], n["pausedY"], n["pausedZ"]));
            n["heldAfter"] = 0;
            for (AudioSource* s : bus->gameObject().getComponentsInChildren<AudioSource>()) {
                n["heldAfter"] += s->isPaused();
            }
        }
    };
    RunResult r = runLevel(o);
    ASSERT_TRUE(r.error.empty()) << r.error;
    ASSERT_TRUE(r.notes.count("afterSpeed")) << r.report.dump();
    EXPECT_EQ(r.notes["pausedState"], int(GameState::Paused));
    EXPECT_EQ(r.notes["resumedState"], int(GameState::Running));
    const double speed = r.notes["pausedSpeed"];
    ASSERT_GT(speed, 5.0) << "the bus should be driving when the pause opens";
    EXPECT_LT(r.notes["moved"], 0.01) << "metres slid during the pause";
    EXPECT_NEAR(r.notes["endSpeed"], speed, 0.01);
    EXPECT_LT(r.notes["cameraMoved"], 0.01) << "the chase view glided on during the pause";
    EXPECT_NE(r.notes["puffs"], 0) << "the bus should raise dust as it drives";
    EXPECT_EQ(r.notes["puffsAtEnd"], r.notes["puffs"]) << "puffs moved during the pause";
    EXPECT_GT(r.notes["busSounds"], 0) << "the engine should be sounding";
    EXPECT_EQ(r.notes["heldSounds"], r.notes["busSounds"]) << "bus sounds went on in the pause";
    EXPECT_EQ(r.notes["heldAfter"], 0) << "bus sounds still held after the pause";
    EXPECT_NEAR(r.notes["displayedSpeed"], speed * 3.6 * 1.5, 0.1);
    // Rolling on without gas for 0.1 s: nearly the speed it had, and on its way.
    EXPECT_GT(r.notes["afterSpeed"], speed * 0.9);
    EXPECT_GT(r.notes["afterMoved"], speed * 0.05);
}

}  // namespace
}  // namespace bd::scenario
