// The text and image widgets: colour switchers, the flashing image, the scale stepper, the
// text copier, group visibility and the sprite switcher.
#include <cmath>

#include "HudFixture.h"
#include "hud/ColorImg.h"
#include "hud/ColorTxt.h"
#include "hud/FlashImg.h"
#include "hud/ScaleTransform.h"
#include "hud/SynchStatus.h"
#include "hud/ToogleImg.h"
#include "hud/UpdateString.h"
#include "platform/core/Random.h"
#include "platform/ui/Mask.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/UiImage.h"

namespace bd {
namespace {

using WidgetTest = test::HudFixture;

// The tests compare these two colours with plain equality, because a switcher should hand a colour
// over unchanged, not compute it.
const Color kDesigned = Color::rgb(0.2f, 0.3f, 0.4f);
const Color kLit = Color::rgb(1, 0.8f, 0.2f);

// The node stays inactive while it is built, so updateIndexZero and the colour list are in place
// before the switcher wakes. Entry 0 is listed as white, yet setColor(0) must bring back
// kDesigned: on activation the image's own colour replaces entry 0.
TEST_F(WidgetTest, ColorImgKeepsItsDesignedColourAsColourZero) {
    GameObject* o = uiNode("Backlit");
    o->setActive(false);
    auto* img = o->addComponent<UiImage>();
    img->color = kDesigned;
    auto* c = o->addComponent<ColorImg>();
    c->updateIndexZero = true;
    c->colors = {Color::rgb(1, 1, 1), kLit};
    o->setActive(true);
    c->setColor(1);
    EXPECT_EQ(img->color, kLit);
    c->setColor(0);
    EXPECT_EQ(img->color, kDesigned);
    c->setColor(5);  // past the end: ignored
    EXPECT_EQ(c->indexColor, 0);
    // From index 0 the toggle goes to entry 1, kLit. With isActive off, a second toggle must leave
    // kLit on the image instead of going back to kDesigned.
    c->toogleColor();
    EXPECT_EQ(img->color, kLit);
    c->isActive = false;
    c->toogleColor();
    EXPECT_EQ(img->color, kLit);
}

// With no UiImage on the node, the switcher drives the RawImage. The second half checks the text
// switcher, ColorTxt, in the same way.
TEST_F(WidgetTest, ColorImgTakesARawImageOnlyWithoutAnImage) {
    GameObject* o = uiNode("Raw");
    auto* raw = o->addComponent<RawImage>();
    auto* c = o->addComponent<ColorImg>();
    c->colors = {kDesigned, kLit};
    c->setColor(1);
    EXPECT_EQ(raw->color, kLit);
    auto* t = text("Label");
    // Switched off first, so that enabling the label happens after index 1 and updateOnEnable are
    // set. The colour then changes without a call to setColor.
    t->gameObject().setActive(false);
    auto* ct = t->gameObject().addComponent<ColorTxt>();
    ct->colors = {kDesigned, kLit};
    ct->updateOnEnable = true;
    ct->indexColor = 1;
    t->gameObject().setActive(true);
    EXPECT_EQ(t->color, kLit);
}

// Builds lamps for the flash tests. A lamp is handed back inactive so that a test can set more
// fields before enabling it, and img points at the image of the latest lamp.
class FlashTest : public test::HudFixture {
protected:
    FlashImg* flasher(float seconds, float secondsRand) {
        GameObject* o = uiNode("Lamp");
        o->setActive(false);
        img = o->addComponent<UiImage>();
        auto* f = o->addComponent<FlashImg>();
        f->seconds = seconds;
        f->secondsRand = secondsRand;
        f->normalColor = Color::rgb(0, 0, 0, 1);
        f->flashColor = Color::rgb(1, 0, 0, 1);
        return f;
    }
    UiImage* img = nullptr;
};

// A flash of 2 s with a variation of 0.5 s must last 2 + randomTime, so between 1.5 and 2.5 s.
// Fixed seeds make the drawn variation repeatable, and each seed gets a fresh lamp.
TEST_F(FlashTest, FlashesForItsTimeWithinTheRandomVariationThenFadesBack) {
    soundPlayer();
    for (std::uint64_t seed : {1u, 7u, 42u}) {
        Random::setSeed(seed);
        FlashImg* f = flasher(2, 0.5f);
        f->indexSnd = 4;
        f->gameObject().setActive(true);  // flashes on enable
        EXPECT_TRUE(f->isFlashing);
        EXPECT_GE(f->randomTime, -0.5f);
        EXPECT_LE(f->randomTime, 0.5f);
        double flashed = 0;
        bool sawRed = false;
        // The limit of 4 s ends the loop if the flash never stops, and the upper bound below then
        // fails. Time is summed in steps of 0.02 s, so the tolerance of 0.05 allows about two
        // frames of error.
        while (f->isFlashing && flashed < 4) {
            frames(1);
            flashed += 0.02;
            sawRed |= img->color.r > 0.5f;
        }
        EXPECT_TRUE(sawRed);
        EXPECT_GE(flashed, 1.5 - 0.05);
        EXPECT_LE(flashed, 2.5 + 0.05);
        EXPECT_NEAR(flashed, 2 + f->randomTime, 0.05);
        // Fading back: the red channel falls by the factor (1 - 0.02 x speed) each frame.
        float before = img->color.r;
        frames(1);
        // A factor of 0.94 per frame takes a red of 0.5 to 0.47. When red is already near zero the
        // step is too small to tell anything, so the check is skipped.
        if (before > 1e-3f) {
            EXPECT_NEAR(img->color.r, before * (1 - 0.06f), 1e-4);
        }
        // After 400 frames at 0.94 each, what is left of the red is far below the tolerance.
        frames(400);
        EXPECT_NEAR(img->color.r, 0, 1e-4);
        EXPECT_FALSE(f->isFlashing);
        world.destroy(&f->gameObject());
        frames(1);
    }
    // One sound for each of the three lamps: a flash plays its clip once, not once per blink.
    EXPECT_EQ(played(4), 3);
}

// With -1 for both times the flash is still on after ten frames, and stopFlash ends it. Disabling
// resets the colour but leaves isFlashing set, which is how the flash resumes on the next enable.
TEST_F(FlashTest, DisabledMidFlashSnapsBackAndRestartsWhenEnabledAgain) {
    FlashImg* f = flasher(-1, -1);
    f->gameObject().setActive(true);
    frames(10);
    f->gameObject().setActive(false);
    EXPECT_EQ(img->color, f->normalColor);
    EXPECT_TRUE(f->isFlashing);
    f->gameObject().setActive(true);
    frames(10);
    EXPECT_TRUE(f->isFlashing);
    EXPECT_NE(img->color, f->normalColor);
    f->stopFlash();
    frames(400);
    EXPECT_FALSE(f->isFlashing);
    EXPECT_NEAR(img->color.r, 0, 1e-4);
    // With disableOnDisable the flash is over for good.
    f->disableOnDisable = true;
    // Without this, enabling the lamp again would start a new flash and hide whether the old one
    // had been dropped.
    f->flashOnEnable = false;
    f->flash();
    frames(3);
    f->gameObject().setActive(false);
    EXPECT_FALSE(f->isFlashing);
    f->gameObject().setActive(true);
    EXPECT_FALSE(f->isFlashing);
}

// The steps are 0.25 wide and the scale stays between 0.25 and 1. Passing 0 to scaleIn or scaleOut
// moves by the widget's own step, while another value is the step itself: 0.5 + 0.5 gives 1.
TEST_F(WidgetTest, ScaleStepsOnItsGridWithinItsRange) {
    GameObject* o = uiNode("Panel");
    o->setActive(false);
    auto* s = o->addComponent<ScaleTransform>();
    s->rectTransform = o->getComponent<RectTransform>();
    o->setActive(true);
    EXPECT_FLOAT_EQ(s->initialScale, 1);
    s->scaleIn(0);
    EXPECT_FLOAT_EQ(s->currentScale, 1);
    // The fourth step out would reach 0, so it stays at 0.25.
    for (float expected : {0.75f, 0.5f, 0.25f, 0.25f}) {
        s->scaleOut(0);
        EXPECT_FLOAT_EQ(s->currentScale, expected);
    }
    EXPECT_FLOAT_EQ(o->localScale().x, 0.25f);
    // 0.6 is 2.4 steps of 0.25, so it lands on the second step, 0.5.
    s->setScale(0.6f);
    EXPECT_FLOAT_EQ(s->currentScale, 0.5f);
    EXPECT_FLOAT_EQ(o->localScale().y, 0.5f);
    s->scaleIn(0.5f);
    EXPECT_FLOAT_EQ(s->currentScale, 1);
    s->setScale(0.3f);
    s->scaleReset();
    EXPECT_FLOAT_EQ(s->currentScale, 1);
}

// The first two checks let a frame do the copying. The custom text is checked straight after
// updateString, with no frame between, so the call itself must write it. Custom text wins even
// though a source is still set.
TEST_F(WidgetTest, UpdateStringCopiesTheSourceOrItsCustomText) {
    Text* from = text("From");
    from->text = "12 km";
    Text* to = text("To");
    auto* u = to->gameObject().addComponent<UpdateString>();
    world.runFrame(0.02);
    EXPECT_EQ(to->text, "");  // no source: an empty text
    u->fromString = from;
    world.runFrame(0.02);
    EXPECT_EQ(to->text, "12 km");
    u->useCustomString = true;
    u->customString = "Hello";
    u->updateString();
    EXPECT_EQ(to->text, "Hello");
    GameObject* bare = world.createObject("NoText");
    bare->addComponent<UpdateString>()->updateString();  // only logs
}

TEST_F(WidgetTest, HidingOneMemberHidesItsGroupUnderTheSameMaster) {
    GameObject* root = world.createObject("Panels");
    root->setActive(false);
    root->addComponent<SynchStatus>()->isMaster = true;
    // Members are added while the root is inactive, so the whole group exists before any of them
    // wakes. Three share index 2 and one has index 1.
    auto member = [&](const char* name, int index) {
        GameObject* o = world.createObject(name, root);
        o->addComponent<SynchStatus>()->index = index;
        return o;
    };
    GameObject* a = member("A2", 2);
    GameObject* b = member("B2", 2);
    GameObject* c = member("C1", 1);
    GameObject* d = member("D2", 2);
    root->setActive(true);
    a->setActive(false);
    EXPECT_FALSE(b->activeSelf());
    EXPECT_FALSE(d->activeSelf());
    EXPECT_TRUE(c->activeSelf());
    // Shown again through d, not a, the member hidden first: any member of the group can lead the
    // others.
    d->setActive(true);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());

    GameObject* orphan = world.createObject("Orphan");
    auto* lost = orphan->addComponent<SynchStatus>();
    EXPECT_FALSE(lost->isActive);  // no master above it: it stops taking part
}

// Three sprites make both ends easy to check: next from index 2 wraps to 0, and back from 0 wraps
// to 2.
TEST_F(WidgetTest, SpriteSwitcherCyclesBothWays) {
    GameObject* o = uiNode("Icon");
    auto* img = o->addComponent<UiImage>();
    auto* t = o->addComponent<ToogleImg>();
    t->image = img;
    const char* names[] = {"star", "coin", "gear"};
    for (const char* n : names) t->sprites.push_back(SpriteAtlas::shared().get(n));
    t->setSprite(2);
    EXPECT_EQ(img->sprite.name, "gear");
    t->setSpriteNext();
    EXPECT_EQ(img->sprite.name, "star");
    t->setSpriteBack();
    EXPECT_EQ(img->sprite.name, "gear");
    t->isActive = false;
    t->setSpriteNext();  // the index moves, the image does not
    EXPECT_EQ(t->indexSprite, 0);
    EXPECT_EQ(img->sprite.name, "gear");
    t->isActive = true;
    // Without an argument setSprite applies the current index, so the move to 0 made while
    // inactive now reaches the image.
    t->setSprite();
    EXPECT_EQ(img->sprite.name, "star");
    t->toogleImg();
    EXPECT_FALSE(img->enabled());
    t->setImg(true);
    EXPECT_TRUE(img->enabled());
    auto* mask = o->addComponent<Mask>();
    t->mask = mask;
    // This hides only the mask's own graphic. disableMask below switches off the component itself.
    t->toogleMaskGraph();
    EXPECT_FALSE(mask->showMaskGraphic);
    t->disableMask();
    EXPECT_FALSE(mask->enabled());
}

}  // namespace
}  // namespace bd
