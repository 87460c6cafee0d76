#pragma once
// The level-select screen: the chapter panel, the level panel a chapter opens over it, and the
// loading image shown before every scene change. It also offers the store-rating link.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bd {

class ChapterButton;

class LevelManager : public Component {
public:
    Ref<GameObject> chapterPanel;  // "Canvas/ChapterPanel"
    Ref<GameObject> levelPanel;    // "Canvas/LevelPanel"
    Ref<GameObject> loadingImage;  // "Canvas/LoadingImage"

    // Plays a level whose chapter names a scene the game does not have: every level scene
    // plays all the game's levels.
    std::string fallbackLevelName = "City1";
    // Settings of the scene: the store pages the rating button opens.
    std::string androidStoreUrl = "market://details?id=com.Tamsek.Wendlegate";
    std::string iosStoreUrl = "https://apps.apple.com/app/id0000000000";

    static LevelManager* ins;

    void showLevelPanel(ChapterButton* cb);
    void closeLevelPanel();
    void loadLevel(const std::string& levelName);
    void loadVehicleMenu();
    void rateGame();

    static void describe(Describe<LevelManager>& d);

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    GameObject* levelButton(int k) const;  // "LevelButton_" + k under "LevelButtons"
};

}  // namespace bd
