#pragma once
// One level of the level panel: shows the level number, a lock while the level is not
// unlocked, or the stars earned on it. A click on an open level makes it the current level
// and loads the scene that plays it.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bd {

class Text;

class LevelButton : public Component {
public:
    Ref<Text> text;         // the child "Text": the level number, read back when clicked
    bool locked = true;     // the level is not yet unlocked
    std::string levelName;  // scene to load when clicked (the chapter's)

    void init(const std::string& levelName, const std::string& levelIndex);
    void OnLevelButtonClicked();

    static void describe(Describe<LevelButton>& d);

private:
    void showStars(int level);
    int levelNumber() const;  // the number shown, or 0 when the text holds none
};

}  // namespace bd
