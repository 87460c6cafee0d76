#pragma once
// A screen's way to another screen from a button: shows the loading image, plays the click and
// loads the named scene. Used where no screen manager owns the way (the showroom's buttons).
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bd {

class MenuSceneLoader : public Component {
public:
    Ref<GameObject> loadingImage;  // shown while the next scene loads

    void loadScene(const std::string& sceneName);

    static void describe(Describe<MenuSceneLoader>& d);

protected:
    void start() override;
};

}  // namespace bd
