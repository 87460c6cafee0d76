/*
 * Takes a banner from request to screen. loadAd() only notes when the ad will be ready; the
 * service's poll() each frame builds the view once that time has passed. hide() and show() set a
 * flag that also holds for a view not built yet, and destroy() is final: later loads do nothing.
 */
#include "platform/ads/BannerView.h"

#include "platform/ads/AdService.h"
#include "platform/ads/AdViews.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace bd {

BannerView::BannerView(AdService& service, std::string adUnitId, AdSize size, AdPosition position)
    : service_(&service), adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}

std::shared_ptr<BannerView> BannerView::create(AdService& service, std::string adUnitId,
                                               AdSize size, AdPosition position) {
    auto banner = std::make_shared<BannerView>(service, std::move(adUnitId), size, position);
    // The service keeps only a weak pointer, so the caller must hold the returned one or the
    // banner is destroyed at once.
    service.track(banner);
    return banner;
}

BannerView::~BannerView() {
    destroy();
}

void BannerView::loadAd(const AdRequest&) {
    if (destroyed_) return;
    requested_ = true;
    // Loading again before the view exists restarts the wait.
    readyAt_ = service_->now() + service_->loadDelay;
    service_->countBannerLoad();
}

bool BannerView::isLoaded() const {
    // The catalogue is checked at each call, so emptying it makes a banner that was ready count as
    // not loaded.
    return requested_ && !destroyed_ && service_->fills() && service_->now() >= readyAt_;
}

bool BannerView::isVisible() const {
    return view_ && view_->activeInHierarchy();
}

GameObject* BannerView::view() const {
    return view_.get();
}

void BannerView::poll() {
    // The test on view_ means one build, and so one turn of the catalogue, while the view lives.
    if (!view_ && isLoaded()) buildView();
}

void BannerView::hide() {
    hidden_ = true;
    if (GameObject* v = view_.get()) v->setActive(false);
}

void BannerView::show() {
    hidden_ = false;
    if (GameObject* v = view_.get()) v->setActive(true);
}

void BannerView::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    if (GameObject* v = view_.get()) v->world().destroy(v);
    view_.reset();
}

// A strip of the banner's size in density-independent pixels; the 1280x720 canvas is about
// 360 dp high on a phone, so one dp is two canvas units.
void BannerView::buildView() {
    const HouseAd* next = service_->nextAd();
    if (!next) return;
    // Copied because `next` points into the catalogue, which setCatalogue can replace.
    const HouseAd ad = *next;
    GameObject* root = adviews::canvas(service_->world(), "AdBanner", 100);
    const bool top = position_ == AdPosition::Top;
    const Vec2 anchor{0.5f, top ? 1.0f : 0.0f};
    const Vec2 size{size_.width * 2.0f, size_.height * 2.0f};
    // Half the height brings the whole strip on screen: a 320x50 banner is 640x100 units, centred
    // 50 units inside its edge.
    const Vec2 pos{0, top ? -size.y / 2 : size.y / 2};
    GameObject* strip = adviews::image(root, "Strip", anchor, anchor, pos, size,
                                       Color{0.13f, 0.16f, 0.22f, 0.96f}, "rounded_panel");
    const Vec2 mid{0.5f, 0.5f};
    adviews::image(strip, "Icon", {0, 0.5f}, {0, 0.5f}, {50, 0}, {70, 70},
                   Color{1.0f, 0.78f, 0.2f, 1}, ad.icon);
    // On a strip 640 wide the text is 520 wide and starts 100 units from the left, clear of the
    // icon, which ends at 85.
    adviews::text(strip, "Title", mid, mid, {40, 18}, {size.x - 120, 40}, ad.title, 22, true,
                  TextAnchor::MiddleLeft, Color{1, 1, 1, 1});
    adviews::text(strip, "Body", mid, mid, {40, -20}, {size.x - 120, 40}, ad.body, 15, false,
                  TextAnchor::MiddleLeft, Color{0.85f, 0.88f, 0.95f, 1});
    adviews::text(strip, "AdMark", {1, 1}, {1, 1}, {-22, -14}, {40, 20}, "Ad", 12, true,
                  TextAnchor::MiddleCenter, Color{1.0f, 0.78f, 0.2f, 1});
    view_ = root;
    if (hidden_) root->setActive(false);
}

}  // namespace bd
