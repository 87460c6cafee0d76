#pragma once
// A hidden, glowing pick-up in a level. The bus reaching it (a trigger zone on the secret that
// relays "getSecret") gives its prize: coins, a bus or fuel, told in a feedback message. Coins
// and the bus are banked only when the level is completed, and only then does the secret count
// as found for good: the save key "SecretFound_" + the object's name removes it from later
// plays. Names are unique across the game's levels.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace bd {

enum class SecretType : int { Coins = 0, Bus = 1, Fuel = 2 };

class Secret : public Component {
public:
    SecretType secretType = SecretType::Coins;
    std::string displayName;        // the bus's name, for a Bus secret's message
    int busIndex = -1;              // the bus a Bus secret gives
    int amountInt = 1;              // coins a Coins secret gives
    float amountFloat = 1;          // fuel level (0..1) a Fuel secret sets
    std::shared_ptr<Material> mat;  // the glowing material
    bool collected = false;         // taken in this play; a second arrival gives nothing

    // Collects the secret: gives its prize, tells the level controller and leaves the scene.
    void getSecret();

    // The glow's brightness at game time `t`: a triangle wave between 0.1 and 0.5 with a
    // period of 0.8 s, in linear space.
    static float glowLevel(float t);

    static void describe(Describe<Secret>& d);

protected:
    void start() override;
    void fixedUpdate() override;
};

}  // namespace bd
