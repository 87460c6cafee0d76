#pragma once
// Marks on the dashboard's GPS map for the bus stops where passengers wait: one mark per stop,
// with the number waiting, placed where the map camera shows the stop. A stop beyond the map's
// edge keeps its mark on the edge, toward the stop, drawn fainter. A mark goes once the stop's
// passengers have boarded.
//
// The node this sits on covers the map's picture; the marks are made from `markTemplate` below
// it, and their child "Count" (a text) shows the number waiting.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/render/Camera.h"

namespace bd {

class BusStop;

class MapStopMarks : public Component {
public:
    Ref<Camera> mapCamera;   // the overhead camera whose picture the map shows
    Template markTemplate;   // one mark: a round image with a "Count" text
    float edgeAlpha = 0.6f;  // opacity of a mark held on the map's edge

    // The marks, one per stop of the scene in the order found; hidden while nobody waits.
    std::vector<Ref<GameObject>> marks;

    // The passengers still waiting at a stop: those not yet boarded.
    static int waitingAt(const BusStop& stop);

    static void describe(Describe<MapStopMarks>& d);

protected:
    void start() override;
    void lateUpdate() override;

private:
    void place(GameObject& mark, const Vec3& stopPosition, int waiting);

    std::vector<Ref<BusStop>> stops_;
};

}  // namespace bd
