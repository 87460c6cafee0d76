/*
 * Shows one full-screen ad, once. loadAd() starts a wait, isLoaded() compares it with game time,
 * and show() builds the view and marks the ad as used, so isLoaded() is false from then on. The
 * view ends in one of two ways: close() removes it and tells the listeners, while destroy()
 * removes it silently and rules out further loads and shows.
 */
#include "platform/ads/InterstitialAd.h"

#include "platform/ads/AdService.h"
#include "platform/ads/AdViews.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"

namespace bd {

InterstitialAd::InterstitialAd(AdService& service, std::string adUnitId)
    : service_(&service), adUnitId_(std::move(adUnitId)) {}

InterstitialAd::~InterstitialAd() {
    destroy();
}

void InterstitialAd::loadAd(const AdRequest&) {
    if (destroyed_) return;
    requested_ = true;
    readyAt_ = service_->now() + service_->loadDelay;
    service_->countInterstitialLoad();
}

bool InterstitialAd::isLoaded() const {
    return requested_ && !destroyed_ && !shown_ && service_->fills() && service_->now() >= readyAt_;
}

bool InterstitialAd::isShowing() const {
    return static_cast<bool>(view_);
}

GameObject* InterstitialAd::view() const {
    return view_.get();
}

bool InterstitialAd::show() {
    if (!isLoaded()) return false;
    // The turn in the catalogue is taken here and not at loading, so an ad that is never shown
    // uses none. The copy outlasts a change of catalogue.
    const HouseAd ad = *service_->nextAd();  // a loaded ad has a catalogue to draw from
    shown_ = true;
    service_->countInterstitialShown();
    GameObject* root = adviews::canvas(service_->world(), "AdInterstitial", 200);
    const Vec2 mid{0.5f, 0.5f};
    // Anchors from corner to corner with zero extra size make the shade fill the canvas.
    GameObject* shade = adviews::image(root, "Shade", {0, 0}, {1, 1}, {0, 0}, {0, 0},
                                       Color{0.02f, 0.03f, 0.06f, 0.92f});
    GameObject* card = adviews::image(shade, "Card", mid, mid, {0, 0}, {760, 460},
                                      Color{0.13f, 0.16f, 0.22f, 1}, "rounded_panel");
    adviews::image(card, "Icon", mid, mid, {0, 110}, {150, 150}, Color{1.0f, 0.78f, 0.2f, 1},
                   ad.icon);
    adviews::text(card, "Title", mid, mid, {0, -10}, {680, 60}, ad.title, 40, true,
                  TextAnchor::MiddleCenter, Color{1, 1, 1, 1});
    adviews::text(card, "Body", mid, mid, {0, -80}, {660, 80}, ad.body, 24, false,
                  TextAnchor::MiddleCenter, Color{0.85f, 0.88f, 0.95f, 1});
    // Centred 36 units in from the card's top right corner and 56 wide, the button stays 8 units
    // inside both edges.
    GameObject* closeButton =
        adviews::image(card, "CloseButton", {1, 1}, {1, 1}, {-36, -36}, {56, 56},
                       Color{0.9f, 0.25f, 0.25f, 1}, "round_button");
    adviews::image(closeButton, "Cross", mid, mid, {0, 0}, {28, 28}, Color{1, 1, 1, 1}, "cross");
    auto* button = closeButton->addComponent<Button>();
    // The listener holds a bare `this`, so the ad must outlive its button; the destructor removes
    // the view for that reason.
    button->onClick.addListener([this] { close(); });
    adviews::text(card, "AdMark", {0, 1}, {0, 1}, {40, -26}, {60, 24}, "Ad", 16, true,
                  TextAnchor::MiddleCenter, Color{1.0f, 0.78f, 0.2f, 1});
    view_ = root;
    return true;
}

void InterstitialAd::close() {
    if (!view_) return;
    if (GameObject* v = view_.get()) v->world().destroy(v);
    // Cleared before the listeners run, so one that calls close() again returns at once and nobody
    // is told twice.
    view_.reset();
    // Iterates over a copy, as a listener may add to or clear onAdClosed while it runs.
    auto listeners = onAdClosed;
    for (auto& fn : listeners)
        if (fn) fn();
}

void InterstitialAd::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    if (GameObject* v = view_.get()) v->world().destroy(v);
    view_.reset();
}

}  // namespace bd
