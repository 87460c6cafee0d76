#pragma once
// The dashboard's message line: a text that shows short status messages ("Lights ON",
// "Bingo Fuel"), optionally clearing them after a number of seconds. One line is `current`,
// so any component can write to it without holding a reference. A line that goes out of
// sight (the dashboard hidden) hands `current` to another shown line when there is one, so
// what is said to the current line can still be read.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace bd {

class DisplayMsg : public Component {
public:
    static DisplayMsg* current;  // the message line in use

    Ref<Text> msgTxt;
    std::string lastTimedMsg;  // the message whose clearing is pending; empty when none

    // Shows `msg`, cleared after `timed` seconds when `timed` > 0. An empty message clears
    // the line at once.
    void displayMsg(const std::string& msg, float timed);
    void displayMsg(const std::string& msg) { displayMsg(msg, 0); }
    void displayQuickMsg(const std::string& msg) { displayMsg(msg, 5); }
    void timedClearMsg();

    // On the current line, when there is one.
    static void show(const std::string& msg, float timed);
    // On every message line on an active object of the scene.
    static void showAll(const std::string& msg, float timed);

    static void describe(Describe<DisplayMsg>& d);

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void displayUntimed(const std::string& msg) { displayMsg(msg, 0); }
};

}  // namespace bd
