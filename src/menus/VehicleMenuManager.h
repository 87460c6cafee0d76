#pragma once
// The vehicle screen ("BusSelect"): one button per bus, the coin balance, buying a bus after
// a confirmation, choosing the bus to drive and going on to level select.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bd {

class BusButton;

class VehicleMenuManager : public Component {
public:
    std::vector<Ref<BusButton>> busButtons;  // element i is the button of bus i
    Ref<GameObject> canvas;                  // "Canvas"
    Ref<GameObject> confirmationDialog;      // "Canvas/Panel/ConfirmationDialog"
    Ref<GameObject> loadingImage;            // "Canvas/Panel/LoadingImage"
    int selectedVehicle = 0;                 // stored as "SelectedVehicle" when leaving
    int vehicleIndex = 0;                    // bus whose purchase is being confirmed
    int totalCoins = 0;                      // the player's coins

    static VehicleMenuManager* ins;

    bool isVehiclePurchased(int index) const;
    int getCoins() const { return totalCoins; }
    void OnPurchaseVehicleClicked(BusButton* button);
    void showConfirmationDialog(const std::string& msg, std::function<void()> yesAction,
                                std::function<void()> noAction);
    void closeConfirmationDialog();
    void OnPurchaseVehicleYes();
    void updateBusButtons();
    void loadGame();
    void resetPurchases();

    static void describe(Describe<VehicleMenuManager>& d);

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    void showCoins();
    GameObject* dialogChild(const char* name) const;
};

}  // namespace bd
