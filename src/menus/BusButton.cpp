/*
 * Fills in one bus entry of the vehicle screen from the saved data. An owned bus hides its price
 * and carries the mark if it is the saved choice; one not owned shows its price and is disabled
 * when the coins fall short.
 */
#include "menus/BusButton.h"

#include <string>

#include "menus/VehicleMenuManager.h"
#include "platform/core/GameObject.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace bd {

// The manager normally wakes first (it sits before the canvas); should a scene place it
// after the buttons, they set themselves up when they start instead.
void BusButton::awake() {
    if (VehicleMenuManager::ins) init();
}

void BusButton::start() {
    // awake() may have done the setup already; the flag keeps it from running a second time.
    if (!initialized_) init();
}

void BusButton::init() {
    initialized_ = true;
    VehicleMenuManager* manager = VehicleMenuManager::ins;
    SaveStore& store = SaveStore::instance();
    int selected = store.getInt("SelectedVehicle", 0);
    // Without a manager the store is read directly, where a missing key counts as not owned.
    isVehiclePurchased = manager
                             ? manager->isVehiclePurchased(busIndex)
                             : store.getInt("VehiclePurchased_" + std::to_string(busIndex), 0) == 1;
    int coins = manager ? manager->getCoins() : store.getInt("TotalCoins", 0);

    GameObject* priceTag = gameObject().find("PriceTag");
    GameObject* selectedImage = gameObject().find("SelectedImage");
    if (isVehiclePurchased) {
        if (priceTag) priceTag->setActive(false);
        if (selectedImage) selectedImage->setActive(busIndex == selected);
        return;
    }
    if (priceTag) {
        if (GameObject* t = priceTag->find("Text")) {
            if (Text* label = t->getComponent<Text>()) label->setText(std::to_string(price));
        }
        priceTag->setActive(true);
    }
    // Exactly the price is enough: at a price of 500, 499 coins disable the button and 500 do not.
    if (coins < price) {
        if (Button* button = getComponent<Button>()) button->setInteractable(false);
    }
    if (selectedImage) selectedImage->setActive(false);
}

void BusButton::describe(Describe<BusButton>& d) {
    d.field("busIndex", &BusButton::busIndex)
        .field("price", &BusButton::price)
        .field("isVehiclePurchased", &BusButton::isVehiclePurchased)
        .op("init", &BusButton::init);
}

}  // namespace bd
