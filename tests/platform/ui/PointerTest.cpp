/*
 * Feeds pointer presses, moves and releases to the UI system and checks which component receives
 * them. A press picks its target by draw order, masks and visibility; later drags and the release
 * go to that same target, and a click follows only under further conditions. Recorder components
 * log what arrives, while the button and slider tests watch listeners instead. Pointer positions
 * are screen pixels with y up, and the calls for one pointer must come in the order down, move,
 * up.
 */
#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Mask.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace bd::test {
namespace {

// Records the pointer events it receives.
class Recorder : public Component, public PointerHandler {
public:
    // One entry for each call in order of arrival, such as "down 260,200", so a single comparison
    // checks kind, order and position.
    std::vector<std::string> events;
    void onPointerDown(const PointerEvent& e) override { add("down", e); }
    void onDrag(const PointerEvent& e) override { add("drag", e); }
    void onPointerUp(const PointerEvent& e) override { add("up", e); }
    void onPointerClick(const PointerEvent& e) override { add("click", e); }

private:
    void add(const char* what, const PointerEvent& e) {
        // Coordinates are cut to whole numbers to keep the expected strings exact.
        events.push_back(std::string(what) + " " + std::to_string(int(e.position.x)) + "," +
                         std::to_string(int(e.position.y)));
    }
};

class PointerTest : public UiFixture {};

TEST_F(PointerTest, ThePressGoesToTheTopmostElementAndItsDragsAndReleaseFollow) {
    // The lower image spans x 100 to 300 and the upper one 150 to 350, so x 260 hits both, 120
    // only the lower and 400 neither.
    GameObject* below = imageNode("Below", nullptr, {200, 200}, {200, 200});
    GameObject* above = imageNode("Above", nullptr, {250, 200}, {200, 200});
    auto* a = below->addComponent<Recorder>();
    auto* b = above->addComponent<Recorder>();

    ui().pointerDown(0, {260, 200});  // where both overlap: the later sibling is on top
    ui().pointerMove(0, {400, 210});  // dragged off the element: drags still come to it
    ui().pointerUp(0, {400, 210});    // released elsewhere: no click
    EXPECT_TRUE(a->events.empty());
    EXPECT_EQ(b->events, (std::vector<std::string>{"down 260,200", "drag 400,210", "up 400,210"}));

    b->events.clear();
    tap({120, 200});  // only the lower one is there
    // A tap that does not move gives no drag, and the click comes after the release.
    EXPECT_EQ(a->events, (std::vector<std::string>{"down 120,200", "up 120,200", "click 120,200"}));
    EXPECT_TRUE(b->events.empty());
}

TEST_F(PointerTest, TheCanvasDrawnOnTopTakesThePressWhateverOrderTheCanvasesWereMadeIn) {
    // The fixture's canvas is made first but sorts above the one made after it.
    canvas->sortingOrder = 10;
    GameObject* lowObj = world.createObject("Low");
    lowObj->addComponent<Canvas>()->sortingOrder = 5;
    // This one spans x 150 to 250 and the one on the lower canvas 170 to 270, so a tap at 230 hits
    // both and a tap at 260 only the lower.
    GameObject* top = imageNode("Top", nullptr, {200, 200}, {100, 100});
    GameObject* low = world.createObject("Under", lowObj);
    auto* rt = low->addComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->anchoredPosition = {220, 200};
    rt->sizeDelta = {100, 100};
    low->addComponent<UiImage>();
    auto* onTop = top->addComponent<Recorder>();
    auto* under = low->addComponent<Recorder>();

    tap({230, 200});
    // Three events are the down, up and click of one tap.
    EXPECT_EQ(onTop->events.size(), 3u);
    EXPECT_TRUE(under->events.empty());
    tap({260, 200});  // only the lower canvas is there
    EXPECT_EQ(under->events.size(), 3u);

    // The layout checks see the same order: the lower canvas first, the top one last.
    const auto shown = ui().shownGraphics();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(&shown[0].graphic->gameObject(), low);
    EXPECT_EQ(&shown[1].graphic->gameObject(), top);
    // The top edge is at 250 from the bottom, which is 720 - 250 = 470 from the top.
    EXPECT_EQ(shown[1].bounds, (UiRect{150, 470, 100, 100}));  // window pixels, y down
}

TEST_F(PointerTest, ALabelOnAButtonPassesThePressToTheButton) {
    GameObject* button = imageNode("Button", nullptr, {640, 360}, {200, 80});
    auto* btn = button->addComponent<Button>();
    // The label is as large as the button and drawn over it, so the press meets the text first and
    // has to find the handler on its parent.
    GameObject* label = node("Label", button, {100, 40}, {200, 80});
    label->addComponent<Text>()->text = "Go";
    int clicks = 0;
    btn->onClick.addListener([&] { ++clicks; });
    tap({640, 360});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(ui().isPointerOverUi(UiSystem::kMousePointer));
    // A move without a press is enough to update what the pointer is over.
    ui().pointerMove(UiSystem::kMousePointer, {10, 10});
    EXPECT_FALSE(ui().isPointerOverUi(UiSystem::kMousePointer));
}

TEST_F(PointerTest, ListenersAddedTwiceRunTwiceUntilRemoved) {
    GameObject* button = imageNode("Button", nullptr, {640, 360}, {200, 80});
    auto* btn = button->addComponent<Button>();
    int clicks = 0;
    auto listener = [&] { ++clicks; };
    // Equal listeners are not merged: each registration is called once per click, and
    // removeAllListeners() drops both.
    btn->onClick.addListener(listener);
    btn->onClick.addListener(listener);
    tap({640, 360});
    EXPECT_EQ(clicks, 2);
    btn->onClick.removeAllListeners();
    tap({640, 360});
    EXPECT_EQ(clicks, 2);
    btn->onClick.addListener(listener);
    btn->setInteractable(false);
    tap({640, 360});
    EXPECT_EQ(clicks, 2) << "a button that is not interactable does not click";
    // The count goes from 2 to 3, so the listener stayed registered while the button was not
    // interactable.
    btn->setInteractable(true);
    tap({640, 360});
    EXPECT_EQ(clicks, 3);
}

struct HiddenCase {
    const char* name;
    // Runs once the whole tree is built, and changes the target or its parent in place.
    std::function<void(GameObject* target, GameObject* parent)> hide;
    bool stillOverUi = false;  // the picture is still there to cover what is below
};

TEST_F(PointerTest, HiddenElementsReceiveNothing) {
    const HiddenCase cases[] = {
        {"object inactive", [](GameObject* t, GameObject*) { t->setActive(false); }},
        {"parent inactive", [](GameObject*, GameObject* p) { p->setActive(false); }},
        {"graphic disabled",
         [](GameObject* t, GameObject*) { t->getComponent<Graphic>()->setEnabled(false); }},
        {"not a pointer target",
         [](GameObject* t, GameObject*) { t->getComponent<Graphic>()->raycastTarget = false; }},
        {"handler disabled",
         [](GameObject* t, GameObject*) { t->getComponent<Recorder>()->setEnabled(false); }, true},
        {"outside the parent's mask",
         [](GameObject* t, GameObject* p) {
             // The mask covers x 440 to 840. The target's centre moves to 440 - 300 = 140, so all
             // of its 100 units lie outside.
             p->addComponent<Mask>();
             t->getComponent<RectTransform>()->anchoredPosition = {-300, 50};  // left of the mask
         }},
    };
    for (const HiddenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world for each case keeps one way of hiding from affecting the next.
        World w;
        Screen::setSize(1280, 720);
        GameObject* cv = w.createObject("Canvas");
        cv->addComponent<Canvas>();
        GameObject* parent = w.createObject("Parent", cv);
        auto* prt = parent->addComponent<RectTransform>();
        prt->anchorMin = prt->anchorMax = {0, 0};
        prt->anchoredPosition = {640, 360};
        prt->sizeDelta = {400, 100};
        GameObject* target = w.createObject("Target", parent);
        auto* rt = target->addComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->anchoredPosition = {200, 50};
        rt->sizeDelta = {100, 100};
        target->addComponent<UiImage>();
        auto* rec = target->addComponent<Recorder>();
        c.hide(target, parent);
        // Read after hiding, so that the press lands where the target is now. The masked case
        // moves it, and a press at the old spot would prove nothing.
        Vec2 centre = rt->screenCenter();
        UiSystem& sys = w.service<UiSystem>();
        sys.pointerDown(0, centre);
        sys.pointerMove(0, centre + Vec2(5, 0));
        sys.pointerUp(0, centre + Vec2(5, 0));
        EXPECT_TRUE(rec->events.empty());
        // Only the disabled handler leaves its image as a pointer target, so the pointer still
        // counts as over the UI although nobody receives the events.
        EXPECT_EQ(sys.isPointerOverUi(0), c.stillOverUi);
    }
}

TEST_F(PointerTest, AnElementHiddenWhilePressedGetsNoMoreEvents) {
    GameObject* target = imageNode("Target", nullptr, {640, 360}, {200, 200});
    auto* rec = target->addComponent<Recorder>();
    // Uses pointer 3, so the press has to be tracked under an id other than 0.
    ui().pointerDown(3, {640, 360});
    // Hiding the target in mid-press ends its events: it gets neither the drag nor the release,
    // and so no click.
    target->setActive(false);
    ui().pointerMove(3, {650, 360});
    ui().pointerUp(3, {650, 360});
    EXPECT_EQ(rec->events, (std::vector<std::string>{"down 640,360"}));
}

TEST_F(PointerTest, DraggingASliderInWholeNumbers) {
    GameObject* s = imageNode("Slider", nullptr, {640, 360}, {200, 20});
    GameObject* fillArea = node("FillArea", s, {100, 10}, {200, 20});
    GameObject* fill = imageNode("Fill", fillArea, {0, 0}, {0, 0});
    GameObject* handleArea = node("HandleArea", s, {100, 10}, {200, 20});
    GameObject* handle = imageNode("Handle", handleArea, {0, 0}, {20, 20});
    auto* slider = s->addComponent<Slider>();
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    slider->fillRect = fill->getComponent<RectTransform>();
    slider->handleRect = handle->getComponent<RectTransform>();
    // The fill has no size of its own, so the widths checked below come from the slider.
    fill->getComponent<RectTransform>()->sizeDelta = {0, 0};
    std::vector<float> heard;
    // Collects each reported value, which shows both the rounding and that an unchanged value is
    // not reported again.
    slider->onValueChanged.addListener([&](float v) { heard.push_back(v); });

    // The slider spans x 540..740: 20 pixels per step.
    ui().pointerDown(0, {540 + 61, 360});   // 3.05 -> 3
    ui().pointerMove(0, {540 + 69, 360});   // 3.45 -> 3: no change, no call
    ui().pointerMove(0, {540 + 151, 360});  // 7.55 -> 8
    ui().pointerMove(0, {900, 360});        // past the end -> 10
    ui().pointerUp(0, {900, 360});
    // Position 900 would be step 18 and is held at 10. The release adds no further call.
    EXPECT_EQ(heard, (std::vector<float>{3, 8, 10}));
    EXPECT_EQ(slider->value(), 10);
    // The handle sits at the end and the fill covers the whole bar.
    EXPECT_NEAR(handle->getComponent<RectTransform>()->screenCenter().x, 740, 1e-3);
    EXPECT_NEAR(fill->getComponent<RectTransform>()->windowRect().width, 200, 1e-3);

    slider->setValue(4.4f);
    EXPECT_EQ(slider->value(), 4);
    // Rounded to 4 of 10 steps, the fill covers 200 x 4 / 10 = 80 pixels.
    EXPECT_NEAR(fill->getComponent<RectTransform>()->windowRect().width, 80, 1e-3);
    slider->setValue(-5);
    EXPECT_EQ(slider->value(), 0);
    // A value below the minimum is raised to it, and listeners also hear changes made through
    // setValue().
    EXPECT_EQ(heard.back(), 0);
}

}  // namespace
}  // namespace bd::test
