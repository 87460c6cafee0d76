#pragma once
// A banner of the house ad service: a strip of the standard banner size at the top or the
// bottom of the screen, shown once its request has loaded (unless its owner has hidden it),
// removed by `destroy`.
#include <memory>
#include <string>

#include "platform/ads/AdRequest.h"
#include "platform/core/Ref.h"

namespace bd {

class AdService;
class GameObject;

struct AdSize {
    int width = 320;  // density-independent pixels
    int height = 50;
    static AdSize Banner() { return {320, 50}; }
};

enum class AdPosition { Top, Bottom };

class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    // Made through `create`, so the service can follow it.
    static std::shared_ptr<BannerView> create(AdService& service, std::string adUnitId, AdSize size,
                                              AdPosition position);
    ~BannerView();

    void loadAd(const AdRequest& request);
    bool isLoaded() const;
    bool isVisible() const;  // on screen
    // Hides the banner, loaded or not, until `show`; it keeps its ad.
    void hide();
    void show();
    bool isHidden() const { return hidden_; }
    void destroy();
    bool isDestroyed() const { return destroyed_; }
    const std::string& adUnitId() const { return adUnitId_; }
    AdPosition position() const { return position_; }
    GameObject* view() const;  // the banner's canvas once shown

    // Called by the service each frame: shows the banner once it is loaded.
    void poll();

    BannerView(AdService& service, std::string adUnitId, AdSize size, AdPosition position);

private:
    void buildView();

    AdService* service_;
    std::string adUnitId_;
    AdSize size_;
    AdPosition position_;
    bool requested_ = false;
    bool destroyed_ = false;
    bool hidden_ = false;
    double readyAt_ = 0;
    Ref<GameObject> view_;
};

}  // namespace bd
