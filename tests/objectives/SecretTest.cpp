/*
 * Checks what collecting a secret does to the level's earnings, the bus to unlock, the fuel
 * target, the message line and the list of found secrets. Each secret is instantiated from the
 * template, given its kind and amounts, and usually run for a frame before it is collected. Most
 * tests collect it by handing the bus's collider to the secret's own TriggerRelay; one calls
 * getSecret directly. The save store decides which buses count as owned and which secrets were
 * found before.
 */
#include <gtest/gtest.h>

#include <string>

#include "ObjectiveFixture.h"
#include "hud/AutomotiveGUI.h"
#include "objectives/Secret.h"
#include "objectives/TriggerRelay.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/ui/Text.h"

namespace bd::test {
namespace {

// A level with a feedback line, a dashboard whose tank is 30 % full and secrets built from the
// real template, collected through their own trigger zones.
class SecretTest : public ObjectiveFixture {
protected:
    SecretTest() {
        GameObject* dash = world.createObject("Dashboard", &bus->gameObject());
        gui = dash->addComponent<AutomotiveGUI>();
        gui->setEnabled(false);
        // Starting at 0.3 lets the tests see both a fuel secret's rise to 1.0 and the other kinds
        // leaving the tank alone.
        gui->fuelTarget = 0.3f;
        bus->automotiveGUI = gui;
        busCollider = bus->gameObject().addComponent<BoxCollider>();

        GameObject* canvas = world.createObject("Canvas");
        GameObject* feedback = world.createObject("Feedback", canvas);
        // The group starts hidden, so finding it active later shows that the message opened it.
        feedback->setActive(false);
        feedbackText = world.createObject("Text", feedback)->addComponent<Text>();
        gm->canvas = canvas;
        // Bus 2 is on record as not owned and bus 3 as owned; the bus secret tests pick their
        // indices by this.
        SaveStore::instance().setInt("VehiclePurchased_2", 0);
        SaveStore::instance().setInt("VehiclePurchased_3", 1);
    }

    // A secret from the template, named `name`, far below the bus: contacts are handed in.
    Secret* place(const std::string& name, SecretType type) {
        Template t;
        SceneProblems problems;
        EXPECT_TRUE(TemplateLibrary::instance().find("objectives/Secret", t, problems));
        for (const SceneProblem& p : problems) ADD_FAILURE() << p.text();
        GameObject* o = world.instantiate(t);
        // The name identifies the secret in foundSecrets and in its "SecretFound_" save key, so it
        // is set before the secret's first frame, and each test uses names of its own.
        o->name = name;
        o->setPosition({0, -50, 0});
        auto* s = o->getComponent<Secret>();
        s->secretType = type;
        return s;
    }
    // The bus drives into the secret's zone.
    void reach(Secret* s) {
        // The handler is called directly, so no physics overlap is needed. A collected secret is
        // gone after the frame that follows, so callers must not use the pointer again.
        s->gameObject().getComponent<TriggerRelay>()->onTriggerEnter(*busCollider);
        frames(1);
    }
    std::string message() const { return feedbackText->text; }

    AutomotiveGUI* gui = nullptr;
    BoxCollider* busCollider = nullptr;
    Text* feedbackText = nullptr;
};

TEST_F(SecretTest, ACoinSecretAddsItsCoinsToTheEarningsAndSaysHowMany) {
    Secret* s = place("TestCoins50", SecretType::Coins);
    s->amountInt = 50;
    frames(1);
    const int before = gm->earnedCoins;
    // Taken before the collection, because this reference reads as null once the object is
    // destroyed while the plain pointer would dangle.
    Ref<GameObject> obj = &s->gameObject();
    reach(s);
    EXPECT_EQ(gm->earnedCoins, before + 50);
    EXPECT_EQ(message(), "You got 50 coins. Finish the level to claim.");
    EXPECT_GE(played("hint"), 1);
    EXPECT_EQ(obj.get(), nullptr);  // gone from the scene
    ASSERT_EQ(gm->foundSecrets.size(), 1u);
    EXPECT_EQ(gm->foundSecrets[0], "TestCoins50");
    EXPECT_FLOAT_EQ(gui->fuelTarget, 0.3f);
    EXPECT_EQ(gm->busToUnlock, -1);
    // The message line closes after 10 s.
    runFor(9.9);
    // The 9.9 s stop just short of the closing time, and the next 0.2 s carry the total past 10 s.
    EXPECT_TRUE(feedbackText->gameObject().parent()->activeSelf());
    runFor(0.2);
    EXPECT_FALSE(feedbackText->gameObject().parent()->activeSelf());
}

TEST_F(SecretTest, ASecondArrivalGivesNothingMore) {
    Secret* s = place("TestCoinsTwice", SecretType::Coins);
    s->amountInt = 5;
    frames(1);
    // No frame runs between the two calls, so the object still exists for the second one and the
    // secret itself has to refuse it: 5 coins, not 10, and one entry in the list.
    s->getSecret();
    s->getSecret();
    EXPECT_EQ(gm->earnedCoins, 5);
    EXPECT_EQ(gm->foundSecrets.size(), 1u);
}

TEST_F(SecretTest, ABusSecretForABusAlreadyOwnedOnlyChangesTheMessage) {
    Secret* s = place("TestOwnedBus", SecretType::Bus);
    // The fixture marked bus 3 as purchased, so busToUnlock keeps its -1, meaning nothing to
    // unlock.
    s->busIndex = 3;
    s->displayName = "City Liner";
    frames(1);
    reach(s);
    EXPECT_EQ(message(), "You unlocked City Liner but you already have it!");
    EXPECT_EQ(gm->busToUnlock, -1);
    EXPECT_EQ(gm->earnedCoins, 0);
    EXPECT_FLOAT_EQ(gui->fuelTarget, 0.3f);
}

TEST_F(SecretTest, OfTwoBusSecretsTheLastCollectedIsTheOneToUnlock) {
    Secret* first = place("TestBusA", SecretType::Bus);
    first->busIndex = 2;
    first->displayName = "Coach";
    Secret* second = place("TestBusB", SecretType::Bus);
    second->busIndex = 4;
    second->displayName = "Double Decker";
    frames(1);
    reach(first);
    EXPECT_EQ(message(), "You unlocked Coach. Finish the level to claim.");
    EXPECT_EQ(gm->busToUnlock, 2);
    // There is a single busToUnlock, so the second secret overwrites the first: 2 becomes 4.
    reach(second);
    EXPECT_EQ(message(), "You unlocked Double Decker. Finish the level to claim.");
    EXPECT_EQ(gm->busToUnlock, 4);
    EXPECT_EQ(gm->earnedCoins, 0);
}

TEST_F(SecretTest, AFuelSecretFillsTheTankAtOnceEvenIfTheLevelThenFails) {
    Secret* s = place("TestFuel", SecretType::Fuel);
    s->amountFloat = 1;
    frames(1);
    reach(s);
    // The tank is already full here, before the level ends, although the message speaks of
    // finishing the level; the failure below does not take the fuel back.
    EXPECT_FLOAT_EQ(gui->fuelTarget, 1.0f);
    EXPECT_EQ(message(), "You got some fuel. Finish the level to claim.");
    EXPECT_EQ(played("hint"), 1);
    EXPECT_EQ(gm->earnedCoins, 0);
    gm->setLevelFailed();
    frames(3);
    EXPECT_FLOAT_EQ(gui->fuelTarget, 1.0f);
}

TEST_F(SecretTest, ASecretFoundInACompletedPlayIsGoneAndOthersStay) {
    // The flags are written before the secrets are placed, since the first frame removes a secret
    // marked 1; a stored 0 counts as not found.
    SaveStore::instance().setInt("SecretFound_TestFoundBefore", 1);
    SaveStore::instance().setInt("SecretFound_TestNotYet", 0);
    Ref<GameObject> found = &place("TestFoundBefore", SecretType::Coins)->gameObject();
    Ref<GameObject> fresh = &place("TestNotYet", SecretType::Coins)->gameObject();
    frames(1);
    EXPECT_EQ(found.get(), nullptr);
    EXPECT_NE(fresh.get(), nullptr);
}

TEST_F(SecretTest, TheGlowIsATriangleWaveOfPointEightSeconds) {
    struct Case {
        float t, level;
    };
    // The level climbs from 0.1 to 0.5 in 0.4 s and falls back in the next 0.4 s. At 0.79 s it is
    // 0.01 s from the end, so 0.1 + 0.4 * 0.01 / 0.4 = 0.11; 12.4 s is 15 whole waves plus 0.4 s,
    // the peak.
    for (Case c : {Case{0, 0.1f}, Case{0.2f, 0.3f}, Case{0.4f, 0.5f}, Case{0.6f, 0.3f},
                   Case{0.79f, 0.11f}, Case{0.8f, 0.1f}, Case{1.0f, 0.3f}, Case{12.4f, 0.5f}}) {
        SCOPED_TRACE(c.t);
        EXPECT_NEAR(Secret::glowLevel(c.t), c.level, 1e-4);
    }
    // Each step the material glows yellow at that level, taken to gamma space.
    Secret* s = place("TestGlow", SecretType::Coins);
    runFor(0.5);
    // The expected level is read from the world's clock after the run, so it belongs to the last
    // step. The 235/255 and 4/255 factors apply after the gamma conversion, and alpha follows the
    // same level as red.
    const float g = linearToGamma(Secret::glowLevel(static_cast<float>(world.time().time)));
    const Color e = s->mat->emissionColor;
    EXPECT_TRUE(s->mat->isEmissionEnabled());
    EXPECT_NEAR(e.r, g, 1e-5);
    EXPECT_NEAR(e.g, g * 235 / 255, 1e-5);
    EXPECT_NEAR(e.b, g * 4 / 255, 1e-5);
    EXPECT_NEAR(e.a, g, 1e-5);
}

TEST_F(SecretTest, TheTemplatePassesTheSceneCheck) {
    place("TestChecked", SecretType::Coins);
    SceneProblems problems;
    // The check covers the whole fixture world, with the secret as the template built it apart
    // from its name, place and kind.
    checkObjectiveScene(world, "test", problems);
    for (const SceneProblem& p : problems) ADD_FAILURE() << p.text();
}

}  // namespace
}  // namespace bd::test
