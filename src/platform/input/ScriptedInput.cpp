/*
 * Turns a JSON script into timed events, then feeds them out as game time reaches them. load reads
 * the text and hands it to parse, which builds the list in one pass; the first fault throws, and
 * the half-built script is dropped. poll walks the list with next_, which only moves forward, so
 * an event plays once. A click stays a UI path until its time comes, then becomes a press, and
 * releasePending_ and releaseAt_ carry its release over to the next poll.
 */
#include "platform/input/ScriptedInput.h"

#include <SDL.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace bd {

namespace {

using nlohmann::json;

// Thrown by the helpers below and by parse, and caught inside parse, so it never reaches a caller.
// Its two parts join into text such as "demo.json: [2].x: expected a number".
struct Fault {
    std::string where, why;
};

bool finite(const json& v) {
    return v.is_number() && std::isfinite(v.get<double>());
}

float number(const json& e, const char* key, const std::string& at) {
    // contains comes first because indexing a const json object with an absent key is undefined.
    if (!e.contains(key) || !finite(e[key])) throw Fault{at + "." + key, "expected a number"};
    return e[key].get<float>();
}

bool state(const json& e, const std::string& at) {
    if (!e.contains("state") || !e["state"].is_string())
        throw Fault{at + ".state", "expected \"down\" or \"up\""};
    std::string s = e["state"].get<std::string>();
    if (s != "down" && s != "up")
        throw Fault{at + ".state", "expected \"down\" or \"up\", found \"" + s + "\""};
    return s == "down";
}

std::vector<float> numbers(const json& v, std::size_t n, const std::string& at) {
    if (!v.is_array() || v.size() != n)
        throw Fault{at, "expected " + std::to_string(n) + " numbers"};
    std::vector<float> out;
    for (const json& x : v) {
        if (!finite(x)) throw Fault{at, "expected " + std::to_string(n) + " numbers"};
        out.push_back(x.get<float>());
    }
    return out;
}

}  // namespace

std::unique_ptr<ScriptedInput> ScriptedInput::parse(std::string_view text, const std::string& file,
                                                    std::string& error) {
    json doc;
    try {
        // parse_error derives from json::exception, so its handler must come first to keep the
        // byte position.
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        error = file + ": byte " + std::to_string(e.byte) + ": not valid JSON";
        return nullptr;
    } catch (const json::exception& e) {
        // Well-formed text the reader still cannot hold, such as a number too large (1e999).
        error = file + ": not valid JSON (" + e.what() + ")";
        return nullptr;
    }
    if (!doc.is_array()) {
        error = file + ": expected an array of events";
        return nullptr;
    }
    auto script = std::unique_ptr<ScriptedInput>(new ScriptedInput());
    double last = 0;
    try {
        for (std::size_t i = 0; i < doc.size(); ++i) {
            const json& e = doc[i];
            std::string at = "[" + std::to_string(i) + "]";
            if (!e.is_object()) throw Fault{at, "expected an event object"};
            Timed t;
            if (!e.contains("at") || !finite(e["at"]) || e["at"].get<double>() < 0)
                throw Fault{at + ".at", "expected a time in seconds, zero or more"};
            t.at = e["at"].get<double>();
            // Equal times are allowed and keep their script order. poll stops at the first event
            // not yet due, so an earlier time listed later would be held back.
            if (t.at < last) throw Fault{at + ".at", "events must be in time order"};
            last = t.at;
            InputEvent& ev = t.event;
            // The first of these names found decides the kind, so an entry with both key and mouse
            // is read as a key event.
            if (e.contains("key")) {
                if (!e["key"].is_string()) throw Fault{at + ".key", "expected a key name"};
                std::string name = e["key"].get<std::string>();
                // SDL ignores letter case here, so "w" is accepted and stored as "W".
                SDL_Keycode code = SDL_GetKeyFromName(name.c_str());
                if (code == SDLK_UNKNOWN) throw Fault{at + ".key", "unknown key \"" + name + "\""};
                ev.type = InputEvent::Type::Key;
                ev.name = SDL_GetKeyName(code);  // the same spelling the live keyboard gives
                ev.down = state(e, at);
            } else if (e.contains("mouse")) {
                if (!e["mouse"].is_number_integer() || e["mouse"].get<int>() < 0 ||
                    e["mouse"].get<int>() > 2)
                    throw Fault{at + ".mouse", "expected a button 0, 1 or 2"};
                ev.type = InputEvent::Type::MouseButton;
                ev.button = e["mouse"].get<int>();
                ev.down = state(e, at);
                ev.position = {number(e, "x", at), number(e, "y", at)};
            } else if (e.contains("move")) {
                std::vector<float> p = numbers(e["move"], 2, at + ".move");
                ev.type = InputEvent::Type::MouseMove;
                ev.position = {p[0], p[1]};
            } else if (e.contains("touch")) {
                if (!e["touch"].is_number_integer() || e["touch"].get<int>() < 0)
                    throw Fault{at + ".touch", "expected a finger number"};
                ev.type = InputEvent::Type::Touch;
                ev.finger = e["touch"].get<int>();
                // A missing or non-text phase ends in the same refusal as an unknown one.
                std::string phase = e.contains("phase") && e["phase"].is_string()
                                        ? e["phase"].get<std::string>()
                                        : "";
                if (phase == "began")
                    ev.phase = TouchPhase::Began;
                else if (phase == "moved")
                    ev.phase = TouchPhase::Moved;
                else if (phase == "ended")
                    ev.phase = TouchPhase::Ended;
                else
                    throw Fault{at + ".phase", "expected \"began\", \"moved\" or \"ended\""};
                ev.position = {number(e, "x", at), number(e, "y", at)};
            } else if (e.contains("tilt")) {
                std::vector<float> v = numbers(e["tilt"], 3, at + ".tilt");
                ev.type = InputEvent::Type::Tilt;
                ev.tilt = {v[0], v[1], v[2]};
            } else if (e.contains("click")) {
                // An empty path must not pass: poll tells a click from a plain event by click
                // being non-empty.
                if (!e["click"].is_string() || e["click"].get<std::string>().empty())
                    throw Fault{at + ".click", "expected a UI path"};
                t.click = e["click"].get<std::string>();
            } else {
                throw Fault{at, "expected one of key, mouse, move, touch, tilt or click"};
            }
            script->events_.push_back(std::move(t));
        }
    } catch (const Fault& f) {
        error = file + ": " + f.where + ": " + f.why;
        return nullptr;
    }
    return script;
}

std::unique_ptr<ScriptedInput> ScriptedInput::load(const std::string& path, std::string& error) {
    // Binary mode keeps the byte position in a parse error equal to the position in the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read the file";
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return parse(ss.str(), path, error);
}

void ScriptedInput::poll(World& world, std::vector<InputEvent>& out) {
    // The press went out in an earlier poll, so its release goes ahead of anything due now. It
    // uses the stored position, even if the node has moved since.
    if (releasePending_) {
        InputEvent up;
        up.type = InputEvent::Type::MouseButton;
        up.button = 0;
        up.down = false;
        up.position = releaseAt_;
        out.push_back(up);
        releasePending_ = false;
    }
    double now = world.time().time;
    // Everything due goes out in this one poll, however late. The small margin absorbs rounding in
    // summed frame times: 0.1 + 0.7 gives 0.7999999999999999, and an event at 0.8 still plays
    // then.
    while (next_ < events_.size() && events_[next_].at <= now + 1e-9) {
        const Timed& t = events_[next_++];
        if (t.click.empty()) {
            out.push_back(t.event);
            continue;
        }
        // The path is looked up now, not in parse, so it can name a node created during play. One
        // that finds nothing is not retried, since next_ has already moved on.
        GameObject* node = world.find(t.click);
        RectTransform* rt = node ? node->getComponent<RectTransform>() : nullptr;
        if (!rt) {
            Log::warning(
                Log::cat("Input script: no UI node \"", t.click, "\" to click at ", t.at, " s"));
            continue;
        }
        if (releasePending_) {
            // Two clicks in one frame: the first is released before the second presses.
            InputEvent up;
            up.type = InputEvent::Type::MouseButton;
            up.position = releaseAt_;
            out.push_back(up);
        }
        // The centre is converted because an InputEvent carries window pixels, as a live mouse
        // event does.
        Vec2 window = Screen::screenToWindow(rt->screenCenter());
        InputEvent down;
        down.type = InputEvent::Type::MouseButton;
        down.button = 0;
        down.down = true;
        down.position = window;
        out.push_back(down);
        // With clicks A and B due together, the output is press A, release A, press B; B's release
        // waits for the next poll, and finished() stays false until then.
        releasePending_ = true;
        releaseAt_ = window;
    }
}

}  // namespace bd
