#pragma once
// The developer console of a scene: sets the frame rate when the scene starts and answers the
// developer keys: F1 quits, F7 goes back to the first scene, and with Delete held M steps the
// frame rate, N shows the measured rate, Return saves a screenshot to the pictures folder and
// Insert clears the log console. It acts only in a development run (--dev); in any other run
// it does nothing at all, so it can stay in every scene.
#include <string>

#include "platform/app/LocalDateTime.h"
#include "platform/core/Component.h"

namespace bd {

class DebugTools : public Component {
public:
    bool isActive = true;         // when false the component switches itself off
    bool useTabCursor = false;    // Tab locks and frees the cursor
    bool restart5Touchs = false;  // five or more touches go back to the first scene
    int awakeFrameRate = 60;      // the target frame rate set when the scene starts
    int superSize = 2;            // screenshots at this many times the screen's resolution

    // Clears the editor's log console; a game running outside the editor has none.
    static void ClearConsole();

    // The frame rate that follows `rate` in the developer's cycle 60, 120, as fast as the
    // display allows (-1), 15, 30; any other rate stays.
    static int nextFrameRate(int rate);
    // The screenshot file name for a moment of local time.
    static std::string screenshotName(const LocalDateTime& at);

    static void describe(Describe<DebugTools>& d);

protected:
    void awake() override;
    void start() override;
    void lateUpdate() override;

private:
    void stepFrameRate();
    void showFrameRate();
    void saveScreenshot();
};

}  // namespace bd
