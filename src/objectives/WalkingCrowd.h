#pragma once
// A crowd walking round the pavements: at start it makes `count` figures from `figure` and
// spreads them over the closed routes (each a loop of corner points), every one at its own
// pace, every other one the opposite way round; each frame they walk on along their loops
// with the figure's walking pose. They are only walkers: they do not wave, look at phones,
// cross streets or react to the bus. A scene that adds a crowd to a city:
//   {"include": "City1", "objects": [{"name": "Crowd", "components": [{"type": "WalkingCrowd",
//     "figure": "people/Pedestrian", "count": 200,
//     "routes": [{"points": [[-91, 0.15, 9], [-9, 0.15, 9], [-9, 0.15, 91], [-91, 0.15, 91]]}]}]}]}
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

namespace bd {

struct WalkRoute {
    std::vector<Vec3> points;  // corners of a closed loop, in the world

    float length() const;
    Vec3 at(float along) const;  // the point `along` metres round the loop from its first
    static void describe(Describe<WalkRoute>& d);
};

class WalkingCrowd : public Component {
public:
    Template figure;
    int count = 200;
    float minSpeed = 1.1f;  // metres per second
    float maxSpeed = 1.6f;
    std::vector<WalkRoute> routes;

    int walkers() const { return static_cast<int>(walkers_.size()); }

    static void describe(Describe<WalkingCrowd>& d);

protected:
    void start() override;
    void update() override;

private:
    struct Walker {
        Ref<GameObject> figure;
        int route = 0;
        float along = 0;
        float speed = 1;  // negative: the other way round
    };
    void place(Walker& w) const;
    std::vector<Walker> walkers_;
};

}  // namespace bd
