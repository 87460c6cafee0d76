/*
 * Runs bus selection and purchase on top of the save store. Startup reads the balance, finds the
 * dialog and loading image under the canvas, hooks up the bus buttons and settles the selection. A
 * click on an owned bus selects it at once; a click on an affordable one records its index and
 * opens the dialog, whose Yes handler pays, stores ownership and selects the bus. Ownership is
 * read from the store whenever it is needed, while balance and selection are kept in members, so
 * the buttons must be refreshed after either changes. The selection reaches the store when the
 * player goes on to level select.
 */
#include "menus/VehicleMenuManager.h"

#include <string>

#include "menus/BusButton.h"
#include "menus/MenuSounds.h"
#include "platform/app/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace bd {

namespace {
constexpr int kBusCount = 5;

// Accepts null so that a lookup of a missing dialog child can be passed straight in.
Button* buttonOf(GameObject* obj) {
    return obj ? obj->getComponent<Button>() : nullptr;
}
}  // namespace

VehicleMenuManager* VehicleMenuManager::ins = nullptr;

void VehicleMenuManager::awake() {
    Application::setKeepScreenAwake(true);
    ins = this;
    SaveStore& store = SaveStore::instance();
    totalCoins = store.getInt("TotalCoins", 0);
    // Bus 0 is marked as owned each time the screen wakes, which gives the selection in start() a
    // fallback that is owned even with an empty save.
    store.setInt("VehiclePurchased_0", 1);
    store.save();
}

void VehicleMenuManager::onDestroy() {
    // Cleared only while it still points here, so a newer instance that has already taken the
    // pointer keeps it.
    if (ins == this) ins = nullptr;
}

void VehicleMenuManager::start() {
    canvas = world().find("Canvas");
    showCoins();
    if (canvas) {
        confirmationDialog = canvas->find("Panel/ConfirmationDialog");
        loadingImage = canvas->find("Panel/LoadingImage");
    }
    if (loadingImage) loadingImage->setActive(false);

    for (const Ref<BusButton>& bb : busButtons) {
        if (!bb) continue;
        // The handler holds references and tests both when the click arrives, not when it is
        // registered.
        Ref<BusButton> target = bb;
        Ref<VehicleMenuManager> self = this;
        if (Button* b = bb->getComponent<Button>()) {
            b->onClick.addListener([self, target] {
                if (self && target) self->OnPurchaseVehicleClicked(target.get());
            });
        }
    }
    // The saved bus stays the selection while it is owned, so leaving without a tap keeps it;
    // otherwise the first bus, which is always owned.
    const int saved = SaveStore::instance().getInt("SelectedVehicle", 0);
    // The range is tested before ownership: with five buttons a saved 7 is rejected and bus 0 is
    // selected, as it is for a saved 3 that is not owned.
    const bool known = saved >= 0 && saved < static_cast<int>(busButtons.size());
    selectedVehicle = known && isVehiclePurchased(saved) ? saved : 0;
    vehicleIndex = 0;
    updateBusButtons();
    if (confirmationDialog) confirmationDialog->setActive(false);
}

bool VehicleMenuManager::isVehiclePurchased(int index) const {
    // A bus with no entry in the store reads as 0 and so counts as not owned.
    return SaveStore::instance().getInt("VehiclePurchased_" + std::to_string(index), 0) == 1;
}

void VehicleMenuManager::showCoins() {
    if (!canvas) return;
    if (GameObject* t = canvas->find("Panel/TotalCoins/Text")) {
        if (Text* label = t->getComponent<Text>()) label->setText(std::to_string(totalCoins));
    }
}

GameObject* VehicleMenuManager::dialogChild(const char* name) const {
    return confirmationDialog ? confirmationDialog->find(name) : nullptr;
}

void VehicleMenuManager::OnPurchaseVehicleClicked(BusButton* button) {
    playClickSound();
    if (!button) return;
    if (isVehiclePurchased(button->busIndex)) {
        selectedVehicle = button->busIndex;
        updateBusButtons();
        return;
    }
    // Remembered for OnPurchaseVehicleYes(), which uses it as a position in busButtons; a button's
    // busIndex must therefore equal its place in that list.
    vehicleIndex = button->busIndex;
    // Too few coins ends the click before the dialog opens; a price equal to the balance is
    // enough.
    if (totalCoins < button->price) return;
    Ref<VehicleMenuManager> self = this;
    showConfirmationDialog(
        "Do you want to purchase this bus?",
        [self] {
            if (self) self->OnPurchaseVehicleYes();
        },
        [self] {
            if (self) self->closeConfirmationDialog();
        });
}

// Adds the two actions as listeners without clearing earlier ones, so each opening must be matched
// by closeConfirmationDialog() before the next. Otherwise one press of Yes would run the purchase
// action twice.
void VehicleMenuManager::showConfirmationDialog(const std::string& msg,
                                                std::function<void()> yesAction,
                                                std::function<void()> noAction) {
    if (Button* yes = buttonOf(dialogChild("YesButton"))) yes->onClick.addListener(yesAction);
    if (Button* no = buttonOf(dialogChild("NoButton"))) no->onClick.addListener(noAction);
    if (GameObject* t = dialogChild("Text")) {
        if (Text* label = t->getComponent<Text>()) label->setText(msg);
    }
    if (confirmationDialog) confirmationDialog->setActive(true);
    playHintSound();
}

// Empties the click lists of both dialog buttons, so a listener attached to them from elsewhere is
// dropped as well.
void VehicleMenuManager::closeConfirmationDialog() {
    if (Button* yes = buttonOf(dialogChild("YesButton"))) yes->onClick.removeAllListeners();
    if (Button* no = buttonOf(dialogChild("NoButton"))) no->onClick.removeAllListeners();
    if (confirmationDialog) confirmationDialog->setActive(false);
    playClickSound();
}

void VehicleMenuManager::OnPurchaseVehicleYes() {
    playClickSound();
    // An index outside the list gives null, in which case nothing is bought and the dialog just
    // closes.
    BusButton* button = vehicleIndex >= 0 && vehicleIndex < int(busButtons.size())
                            ? busButtons[std::size_t(vehicleIndex)].get()
                            : nullptr;
    // The balance is tested again at the moment of payment because this method is also registered
    // as an operation and can run without the check made on the click. With 3000 coins and a price
    // of 1200, 1800 remain.
    if (button && totalCoins >= button->price) {
        totalCoins = addSaturated(totalCoins, -button->price);
        SaveStore& store = SaveStore::instance();
        store.setInt("TotalCoins", totalCoins);
        store.save();
        store.setInt("VehiclePurchased_" + std::to_string(vehicleIndex), 1);
        store.save();
        showCoins();
        selectedVehicle = vehicleIndex;
        updateBusButtons();
    }
    closeConfirmationDialog();
}

// Derives each button's state afresh from ownership, balance and selection. After a purchase
// leaves 1800 coins, an unowned bus at 2500 can no longer be pressed, while owned buses stay
// pressable whatever their price.
void VehicleMenuManager::updateBusButtons() {
    for (const Ref<BusButton>& ref : busButtons) {
        BusButton* bb = ref.get();
        if (!bb) continue;
        GameObject& obj = bb->gameObject();
        GameObject* priceTag = obj.find("PriceTag");
        GameObject* selectedImage = obj.find("SelectedImage");
        Button* button = bb->getComponent<Button>();
        bool owned = isVehiclePurchased(bb->busIndex);
        if (button) button->setInteractable(owned || totalCoins >= bb->price);
        if (priceTag) priceTag->setActive(!owned);
        if (selectedImage) selectedImage->setActive(owned && bb->busIndex == selectedVehicle);
    }
}

void VehicleMenuManager::loadGame() {
    if (loadingImage) loadingImage->setActive(true);
    playClickSound();
    SaveStore& store = SaveStore::instance();
    // Until this point a new choice exists only in memory; it is saved before the scene load is
    // requested.
    store.setInt("SelectedVehicle", selectedVehicle);
    store.save();
    SceneManager::loadScene("LevelMenu");
}

void VehicleMenuManager::resetPurchases() {
    SaveStore& store = SaveStore::instance();
    store.setInt("TotalCoins", 3000);
    store.save();
    // Starts at 1 because bus 0 stays owned; buses 1 to 4 lose their mark.
    for (int i = 1; i < kBusCount; ++i) {
        store.setInt("VehiclePurchased_" + std::to_string(i), 0);
        store.save();
    }
    store.setInt("SelectedVehicle", 0);
    store.save();
    // The screen keeps its counter and buttons; until it is reopened, purchases are checked
    // against this working balance.
    totalCoins = 10000;
}

void VehicleMenuManager::describe(Describe<VehicleMenuManager>& d) {
    d.field("busButtons", &VehicleMenuManager::busButtons)
        .field("canvas", &VehicleMenuManager::canvas)
        .field("confirmationDialog", &VehicleMenuManager::confirmationDialog)
        .field("loadingImage", &VehicleMenuManager::loadingImage)
        .field("selectedVehicle", &VehicleMenuManager::selectedVehicle)
        .field("vehicleIndex", &VehicleMenuManager::vehicleIndex)
        .field("totalCoins", &VehicleMenuManager::totalCoins)
        .op("closeConfirmationDialog", &VehicleMenuManager::closeConfirmationDialog)
        .op("OnPurchaseVehicleYes", &VehicleMenuManager::OnPurchaseVehicleYes)
        .op("updateBusButtons", &VehicleMenuManager::updateBusButtons)
        .op("loadGame", &VehicleMenuManager::loadGame)
        .op("resetPurchases", &VehicleMenuManager::resetPurchases);
}

}  // namespace bd
