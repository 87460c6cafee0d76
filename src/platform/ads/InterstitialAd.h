#pragma once
// A full-screen house ad: loads in the background, tells whether it has loaded, covers the
// game when shown and tells its closed listeners when the player closes it. One ad shows once.
#include <functional>
#include <string>
#include <vector>

#include "platform/ads/AdRequest.h"
#include "platform/core/Ref.h"

namespace bd {

class AdService;
class GameObject;

class InterstitialAd {
public:
    InterstitialAd(AdService& service, std::string adUnitId);
    ~InterstitialAd();
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    std::vector<std::function<void()>> onAdClosed;

    void loadAd(const AdRequest& request);
    bool isLoaded() const;
    // Shows the ad when it is loaded and not shown before; false otherwise.
    bool show();
    bool isShowing() const;
    // The player's close: removes the ad and tells the listeners.
    void close();
    void destroy();
    const std::string& adUnitId() const { return adUnitId_; }
    GameObject* view() const;

private:
    AdService* service_;
    std::string adUnitId_;
    bool requested_ = false;
    bool shown_ = false;
    bool destroyed_ = false;
    double readyAt_ = 0;
    Ref<GameObject> view_;
};

}  // namespace bd
