#pragma once
// One chapter of the level-select screen: a range of levels played in one scene. The chapter
// is open once its first level is unlocked; the first chapter is always open. A click on an
// open chapter shows its levels in the level panel.
#include <string>

#include "platform/core/Component.h"

namespace bd {

class ChapterButton : public Component {
public:
    int startLevel = 1;     // first level of the chapter
    int endLevel = 15;      // last level of the chapter; at most 15 levels per chapter
    std::string levelName;  // the scene that plays this chapter's levels

    void init();
    void OnChapterButtonClicked();
    bool isUnlocked() const { return unlocked_; }

    static void describe(Describe<ChapterButton>& d);

protected:
    void awake() override { init(); }

private:
    bool unlocked_ = false;
    bool bound_ = false;
};

}  // namespace bd
