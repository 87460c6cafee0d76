#pragma once
// Input from a timed script (tests, --input FILE): a JSON array of events in time order, each
// with "at" (game seconds) and one of
//   {"key": "W", "state": "down"|"up"}            SDL key names
//   {"mouse": 0|1|2, "state": "down"|"up", "x": px, "y": px}
//   {"move": [x, y]}                               pointer position
//   {"touch": finger, "phase": "began"|"moved"|"ended", "x": px, "y": px}
//   {"tilt": [x, y, z]}                            acceleration in g
//   {"click": "Canvas/Panel/Button"}               press at the node's centre for one frame
// Pixel positions are window pixels from the top-left corner, as in a screenshot.
// A script with any fault is refused as a whole, with the file, the event and the reason.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputSource.h"

namespace bd {

class ScriptedInput : public InputSource {
public:
    // Null, with `error` set, when the text is not a valid script.
    static std::unique_ptr<ScriptedInput> parse(std::string_view text, const std::string& fileName,
                                                std::string& error);
    static std::unique_ptr<ScriptedInput> load(const std::string& path, std::string& error);

    void poll(World& world, std::vector<InputEvent>& out) override;
    bool finished() const { return next_ >= events_.size() && !releasePending_; }

private:
    struct Timed {
        double at = 0;
        InputEvent event;
        std::string click;  // a UI path for a click
    };
    std::vector<Timed> events_;
    std::size_t next_ = 0;
    bool releasePending_ = false;
    Vec2 releaseAt_{0, 0};
};

}  // namespace bd
