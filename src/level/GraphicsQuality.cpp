/*
 * Keeps a ladder of picture settings and one index into it, `rung`. `apply` picks the starting
 * rung, resets the governor to it and gives the renderer that rung's values, so it comes before
 * the first `update` of a level. `update` then feeds real frame times to the governor and, when
 * the governor steps, passes the new rung to the renderer, the save store and the message line.
 * Crowd thinning reads the same governor's timings, but its result goes only to the save store.
 */
#include "level/GraphicsQuality.h"

#include <algorithm>
#include <cmath>

#include "hud/DisplayMsg.h"
#include "platform/app/Application.h"
#include "platform/core/World.h"
#include "platform/render/RenderWorld.h"
#include "platform/store/SaveStore.h"

namespace bd {

namespace {

// Positions in the ladder built below, with High at 0: draw distance 250 is the 6th change and 150
// the 13th. Inserting, removing or moving a change before them shifts these numbers, and the fixed
// settings would then land on another picture.
constexpr int kMediumRung = 6;
constexpr int kLowRung = 13;
constexpr float kMessageSeconds = 3;

std::vector<GraphicsQuality::Rung> buildLadder() {
    std::vector<GraphicsQuality::Rung> ladder;
    GraphicsQuality::Rung r;  // High: the full picture
    ladder.push_back(r);
    // Changes pile up, since `r` is never reset: rung 6 has both intervals at 2 and both scales at
    // 0.75 besides its own draw distance of 250.
    auto next = [&](auto change) {
        change(r);
        ladder.push_back(r);
    };
    next([](auto& q) { q.render.shadowInterval = 2; });
    next([](auto& q) { q.render.targetInterval = 2; });
    next([](auto& q) { q.render.renderScale = 0.85f; });
    next([](auto& q) { q.render.targetScale = 0.75f; });
    next([](auto& q) { q.render.renderScale = 0.75f; });
    next([](auto& q) { q.drawDistance = 250; });  // Medium
    next([](auto& q) { q.render.shadowInterval = 3; });
    next([](auto& q) { q.render.targetInterval = 3; });
    next([](auto& q) { q.render.renderScale = 0.65f; });
    next([](auto& q) { q.render.shadowMapSize = 512; });
    next([](auto& q) { q.render.targetScale = 0.5f; });
    next([](auto& q) { q.render.renderScale = 0.5f; });
    next([](auto& q) { q.drawDistance = 150; });  // Low
    // Further down only Auto goes, on a device that cannot hold the frame rate even at Low.
    next([](auto& q) { q.render.targetInterval = 4; });
    next([](auto& q) { q.render.shadowInterval = 4; });
    next([](auto& q) { q.render.renderScale = 0.4f; });
    next([](auto& q) { q.drawDistance = 100; });
    return ladder;
}

std::string every(int frames) {
    if (frames <= 1) return "every frame";
    if (frames == 2) return "every 2nd frame";
    if (frames == 3) return "every 3rd frame";
    return "every " + std::to_string(frames) + "th frame";
}

std::string percent(float share) {
    return std::to_string(static_cast<int>(std::lround(share * 100))) + " %";
}

}  // namespace

const std::vector<GraphicsQuality::Rung>& GraphicsQuality::ladder() {
    static const std::vector<Rung> l = buildLadder();
    return l;
}

int GraphicsQuality::rungOf(int setting) {
    switch (setting) {
        case Low:
            return kLowRung;
        case Medium:
            return kMediumRung;
        default:
            return 0;
    }
}

// Names the first field that differs and describes its new value, so it fits neighbouring rungs in
// either direction: 5 to 6 gives "draw distance at most 250", 6 to 5 "draw distance as set". For
// rungs further apart the remaining differences go unmentioned.
std::string GraphicsQuality::change(int from, int to) {
    const auto& l = ladder();
    if (from < 0 || to < 0 || from >= int(l.size()) || to >= int(l.size())) return "";
    const RenderQuality &a = l[from].render, &b = l[to].render;
    std::string what;
    if (a.renderScale != b.renderScale) {
        what = "3D view at " + percent(b.renderScale);
    } else if (a.shadowMapSize != b.shadowMapSize) {
        what = "shadow detail " + std::to_string(b.shadowMapSize);
    } else if (a.shadowInterval != b.shadowInterval) {
        what = "shadows " + every(b.shadowInterval);
    } else if (a.targetScale != b.targetScale) {
        what = "mirror at " + percent(b.targetScale);
    } else if (a.targetInterval != b.targetInterval) {
        what = "mirror " + every(b.targetInterval);
    } else if (l[from].drawDistance != l[to].drawDistance) {
        what =
            std::isinf(l[to].drawDistance)
                ? std::string("draw distance as set")
                : "draw distance at most " + std::to_string(static_cast<int>(l[to].drawDistance));
    } else {
        return "";
    }
    return "Quality: " + what;
}

int GraphicsQuality::crowdShare(int step) {
    static constexpr int kShares[kCrowdSteps + 1] = {100, 75, 50, 35};
    return kShares[std::clamp(step, 0, kCrowdSteps)];
}

int GraphicsQuality::savedSetting() {
    return SaveStore::instance().getIntWithin("Quality", Auto, Low, Auto);
}

void GraphicsQuality::apply(World& world, int newSetting) {
    setting = newSetting >= Low && newSetting <= Auto ? newSetting : Auto;
    const int lowest = static_cast<int>(ladder().size()) - 1;
    // The ladder has 18 rungs, so a stored 40 becomes 17; unclamped it would index past the end
    // below.
    rung = setting == Auto
               ? std::clamp(SaveStore::instance().getInt("AutoQualityStep", 0), 0, lowest)
               : rungOf(setting);
    // The governor counts rungs itself, and `update` copies its count back, so both must start
    // from the same one.
    governor_.reset(rung, lowest);
    world.service<RenderWorld>().quality = ladder()[rung].render;
    SaveStore& store = SaveStore::instance();
    // A fixed setting writes a share of 100 but leaves "AutoCrowdStep" alone, so a return to Auto
    // resumes the thinning where it stood.
    crowdStep = setting == Auto ? store.getIntWithin("AutoCrowdStep", 0, 0, kCrowdSteps) : 0;
    crowdDecided_ = false;
    const int share = crowdShare(crowdStep);
    if (store.getInt("CrowdShare", 100) != share) {
        store.setInt("CrowdShare", share);
        store.save();
    }
}

// Judged from the governor's own record of this level's frames; what it decides is stored for
// the next level start, and this level's cars and people stay as they are.
void GraphicsQuality::decideCrowd() {
    if (crowdDecided_) return;
    int next = crowdStep;
    // With step 1 stored, 5 starved seconds lead to step 2 and a share of 50, while 30 seconds of
    // room lead back to step 0 and 100. At either end of the range the step stays put and nothing
    // is stored.
    if (governor_.starvedSeconds() >= kStarvedSeconds && crowdStep < kCrowdSteps) ++next;
    if (governor_.roomAtTopSeconds() >= kRoomSeconds && crowdStep > 0) --next;
    if (next == crowdStep) return;
    crowdDecided_ = true;
    const bool fewer = next > crowdStep;
    crowdStep = next;
    SaveStore& store = SaveStore::instance();
    store.setInt("AutoCrowdStep", crowdStep);
    store.setInt("CrowdShare", crowdShare(crowdStep));
    store.save();
    DisplayMsg::show(fewer ? "Quality: fewer cars and people from the next level"
                           : "Quality: more cars and people from the next level",
                     kMessageSeconds);
}

// Rungs 0 to 5 hold infinity, so the player's value passes unchanged; on rung 6 a 400 becomes 250
// and a 200 stays.
float GraphicsQuality::drawDistance(float playerDrawDistance) const {
    return std::min(playerDrawDistance, ladder()[rung].drawDistance);
}

bool GraphicsQuality::update(World& world) {
    if (setting != Auto) return false;
    const double ms = Application::realFrameMilliseconds();
    if (ms <= 0) return false;  // a headless run has no real frames
    const int step = governor_.addFrame(ms);
    // Runs before the early return below, because starving on the last rung or having room on the
    // first builds up while the rung stands still.
    decideCrowd();
    if (step == 0) return false;
    const int from = rung;
    rung = governor_.rung();
    world.service<RenderWorld>().quality = ladder()[rung].render;
    // The next level starts where this one settled.
    SaveStore::instance().setInt("AutoQualityStep", rung);
    SaveStore::instance().save();
    DisplayMsg::show(change(from, rung), kMessageSeconds);
    return true;
}

}  // namespace bd
