// The vehicle screen on the real "BusSelect" scene: what a fresh install owns, selecting an
// owned bus, buying with confirmation, the answer no, leaving, buses granted elsewhere, the
// purchase reset, the keyboard, and the level's house ads that sell the same buses.
#include <string>

#include <algorithm>
#include <utility>
#include <vector>

#include "MenuFixture.h"
#include "ads/AdMobAds.h"
#include "menus/BusButton.h"
#include "menus/VehicleMenuManager.h"
#include "platform/ui/Text.h"

namespace bd::test {
namespace {

class VehicleSelectTest : public MenuFixture {
protected:
    static constexpr int kPrices[5] = {0, 600, 1500, 2500, 4000};

    std::string bus(int i) { return "Panel/Buses/Bus" + std::to_string(i); }
    VehicleMenuManager& menu() { return *VehicleMenuManager::ins; }
    bool interactive(int i) { return button(bus(i))->interactable; }
    bool priceShown(int i) { return shown(bus(i) + "/PriceTag"); }
    bool marked(int i) { return shown(bus(i) + "/SelectedImage"); }
    bool dialogShown() { return shown("Panel/ConfirmationDialog"); }
    int listeners(const char* b) {
        return int(button(std::string("Panel/ConfirmationDialog/") + b)->onClick.listenerCount());
    }
    bool owned(int i) { return store().getInt("VehiclePurchased_" + std::to_string(i), 0) == 1; }
    void openScreen() {
        open("BusSelect");
        ASSERT_NE(VehicleMenuManager::ins, nullptr);
    }
};

TEST_F(VehicleSelectTest, AFreshInstallOwnsTheFirstBusWithNoCoinsAndCannotTapTheOthers) {
    openScreen();
    EXPECT_TRUE(owned(0));
    EXPECT_EQ(menu().getCoins(), 0);
    EXPECT_EQ(textOf("Panel/TotalCoins/Text"), "0");
    EXPECT_TRUE(interactive(0));
    EXPECT_FALSE(priceShown(0));
    EXPECT_TRUE(marked(0));
    for (int i = 1; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(owned(i));
        EXPECT_FALSE(interactive(i));
        EXPECT_TRUE(priceShown(i));
        EXPECT_EQ(textOf(bus(i) + "/PriceTag/Text"), std::to_string(kPrices[i]));
        EXPECT_FALSE(marked(i));
    }
    EXPECT_FALSE(dialogShown());
    EXPECT_FALSE(shown("Panel/LoadingImage"));
}

TEST_F(VehicleSelectTest, AnOwnedBusIsSelectedAtOnceWithoutADialog) {
    store().setInt("VehiclePurchased_2", 1);
    openScreen();
    mixer().clearLog();
    click(bus(2));
    EXPECT_FALSE(dialogShown());
    EXPECT_EQ(played("hint"), 0);
    EXPECT_EQ(played("click"), 1);
    EXPECT_EQ(menu().selectedVehicle, 2);
    EXPECT_TRUE(marked(2));
    EXPECT_FALSE(marked(0));
}

TEST_F(VehicleSelectTest, BuyingABusForExactlyTheBalanceLeavesNoCoinsAndSelectsIt) {
    store().setInt("TotalCoins", 600);
    openScreen();
    EXPECT_TRUE(interactive(1));
    EXPECT_FALSE(interactive(2));
    mixer().clearLog();

    click(bus(1));
    ASSERT_TRUE(dialogShown());
    EXPECT_EQ(textOf("Panel/ConfirmationDialog/Text"), "Do you want to purchase this bus?");
    EXPECT_EQ(played("hint"), 1);
    EXPECT_FALSE(owned(1));  // nothing is bought before the answer

    click("Panel/ConfirmationDialog/YesButton");
    EXPECT_FALSE(dialogShown());
    EXPECT_EQ(store().getInt("TotalCoins", -1), 0);
    EXPECT_EQ(menu().getCoins(), 0);
    EXPECT_TRUE(owned(1));
    EXPECT_EQ(textOf("Panel/TotalCoins/Text"), "0");
    EXPECT_EQ(menu().selectedVehicle, 1);
    EXPECT_TRUE(marked(1));
    EXPECT_FALSE(marked(0));
    EXPECT_FALSE(priceShown(1));
    EXPECT_EQ(listeners("YesButton"), 0);
    EXPECT_EQ(listeners("NoButton"), 0);

    click("Panel/PlayButton");
    EXPECT_EQ(store().getInt("SelectedVehicle", -1), 1);
}

TEST_F(VehicleSelectTest, AnsweringNoChangesNothingAndTheNextDialogStartsClean) {
    store().setInt("TotalCoins", 2000);
    openScreen();
    click(bus(2));
    ASSERT_TRUE(dialogShown());
    click("Panel/ConfirmationDialog/NoButton");
    EXPECT_FALSE(dialogShown());
    EXPECT_EQ(store().getInt("TotalCoins", -1), 2000);
    EXPECT_EQ(menu().getCoins(), 2000);
    EXPECT_FALSE(owned(2));
    EXPECT_EQ(menu().selectedVehicle, 0);
    EXPECT_EQ(listeners("YesButton"), 0);

    // Asked again and answered yes, the bus is paid for once.
    click(bus(2));
    click("Panel/ConfirmationDialog/YesButton");
    EXPECT_EQ(store().getInt("TotalCoins", -1), 500);
    EXPECT_TRUE(owned(2));
}

// The saved bus, when it is owned, is the selection the screen opens with: the highlight shows
// it and leaving without a tap stores it again. A saved bus that is not owned (or not known)
// gives way to the first bus.
TEST_F(VehicleSelectTest, LeavingWithoutATapKeepsTheSavedBusWhenItIsOwned) {
    struct Case {
        int saved;
        int ownedBus;  // owned besides bus 0; -1 none
        int selection;
    };
    for (const Case c : {Case{1, 1, 1}, Case{3, 3, 3}, Case{3, -1, 0}, Case{9, 3, 0}}) {
        SCOPED_TRACE(c.saved);
        for (int i = 1; i <= 4; ++i) store().setInt("VehiclePurchased_" + std::to_string(i), 0);
        if (c.ownedBus > 0) store().setInt("VehiclePurchased_" + std::to_string(c.ownedBus), 1);
        store().setInt("SelectedVehicle", c.saved);
        openScreen();
        EXPECT_EQ(menu().selectedVehicle, c.selection);
        for (int i = 0; i <= 4; ++i) EXPECT_EQ(marked(i), i == c.selection) << "bus " << i;
        click("Panel/PlayButton");
        EXPECT_TRUE(shown("Panel/LoadingImage"));
        EXPECT_EQ(store().getInt("SelectedVehicle", -1), c.selection);
        EXPECT_TRUE(runUntilScene("LevelMenu", 0.5));
    }
}

TEST_F(VehicleSelectTest, ABusGrantedElsewhereShowsAsOwned) {
    store().setInt("VehiclePurchased_4", 1);  // a secret's bus, with no coins at all
    openScreen();
    EXPECT_TRUE(interactive(4));
    EXPECT_FALSE(priceShown(4));
    EXPECT_FALSE(marked(4));
    click(bus(4));
    EXPECT_FALSE(dialogShown());
    EXPECT_TRUE(marked(4));
}

TEST_F(VehicleSelectTest, AnUnaffordableBusHandlerOnlyPlaysTheClick) {
    openScreen();
    mixer().clearLog();
    menu().OnPurchaseVehicleClicked(node(bus(3))->getComponent<BusButton>());
    EXPECT_EQ(played("click"), 1);
    EXPECT_FALSE(dialogShown());
    EXPECT_EQ(menu().vehicleIndex, 3);
    EXPECT_FALSE(owned(3));
    EXPECT_EQ(menu().getCoins(), 0);
}

TEST_F(VehicleSelectTest, ResetPurchasesStoresTheResetValuesAndLeavesTheScreenAsItIs) {
    store().setInt("TotalCoins", 50);
    for (int i = 1; i < 5; ++i) store().setInt("VehiclePurchased_" + std::to_string(i), 1);
    store().setInt("SelectedVehicle", 2);
    openScreen();
    menu().resetPurchases();
    EXPECT_EQ(store().getInt("TotalCoins", -1), 3000);
    for (int i = 1; i < 5; ++i) EXPECT_FALSE(owned(i)) << i;
    EXPECT_TRUE(owned(0));
    EXPECT_EQ(store().getInt("SelectedVehicle", -1), 0);
    // The screen is not refreshed: the counter and the buttons stay, and purchases are
    // checked against the working balance of 10000 until the screen is opened again.
    EXPECT_EQ(textOf("Panel/TotalCoins/Text"), "50");
    EXPECT_EQ(menu().getCoins(), 10000);
    EXPECT_FALSE(priceShown(4));
    menu().OnPurchaseVehicleClicked(node(bus(4))->getComponent<BusButton>());
    ASSERT_TRUE(dialogShown());
    click("Panel/ConfirmationDialog/YesButton");
    EXPECT_EQ(store().getInt("TotalCoins", -1), 6000);
    EXPECT_TRUE(owned(4));
}

TEST_F(VehicleSelectTest, KeyboardBuysABusAndEscapeAnswersNo) {
    store().setInt("TotalCoins", 700);
    openScreen();
    press("Return");  // focus on the drive button
    press("Left");    // the nearest usable bus: bus 1 (buses 2 to 4 cannot be bought)
    press("Return");
    ASSERT_TRUE(dialogShown());
    press("Escape");  // no
    EXPECT_FALSE(dialogShown());
    EXPECT_FALSE(owned(1));

    press("Return");  // the focus is back on the bus
    ASSERT_TRUE(dialogShown());
    press("Return");  // the dialog's first button: yes
    EXPECT_TRUE(owned(1));
    EXPECT_EQ(store().getInt("TotalCoins", -1), 100);
}

// The level's house ads sell the buses as this screen does: the same names and prices, in the
// same order.
TEST_F(VehicleSelectTest, TheCitysAdsSellTheBusesOfThisScreen) {
    openScreen();
    std::vector<BusButton*> buttons;
    for (GameObject* root : world.roots())
        for (BusButton* b : root->getComponentsInChildren<BusButton>(true)) buttons.push_back(b);
    std::sort(buttons.begin(), buttons.end(),
              [](BusButton* a, BusButton* b) { return a->busIndex < b->busIndex; });
    std::vector<std::pair<std::string, int>> screen, city;
    for (BusButton* b : buttons) {
        GameObject* name = b->gameObject().find("Name");
        Text* text = name ? name->getComponent<Text>() : nullptr;
        screen.emplace_back(text ? text->text : "<no name>", b->price);
    }
    open("City1");
    ASSERT_NE(AdMobAds::ins, nullptr);
    for (const HouseBus& b : AdMobAds::ins->houseBuses) city.emplace_back(b.name, b.price);
    ASSERT_EQ(screen.size(), std::size_t(kBuses));
    EXPECT_EQ(city, screen);
}

}  // namespace
}  // namespace bd::test
