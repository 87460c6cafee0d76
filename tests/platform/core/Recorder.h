/*
 * Supplies the components the lifecycle and routine tests watch: one logs its lifecycle calls and
 * named operations as "label:event", the other does nothing. Entries from all recorders land in
 * one list in call order, so order across objects can be compared.
 */
#pragma once
// A component that writes every lifecycle call it gets into a shared journal.
#include <string>
#include <vector>

#include "platform/core/World.h"

namespace bd::test {

// An inline function's static is shared by every source file that includes it, and it outlives
// each test, so fixtures clear it.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

class Recorder : public Component {
public:
    std::string label = "r";
    std::function<void(Recorder&)> onUpdate;  // optional action inside update

    void ping() { journal().push_back(label + ":ping"); }
    void pong() { journal().push_back(label + ":pong"); }
    void pingInt(int v) { journal().push_back(label + ":ping" + std::to_string(v)); }
    void pingText(const std::string& s) { journal().push_back(label + ":ping " + s); }

    // Makes the operations reachable by name, as invoke and sendMessage need.
    static void describe(Describe<Recorder>& d) {
        d.field("label", &Recorder::label)
            .op("ping", &Recorder::ping)
            .op("pong", &Recorder::pong)
            .op("pingInt", &Recorder::pingInt)
            .op("pingText", &Recorder::pingText);
    }

protected:
    void awake() override { log("awake"); }
    void onEnable() override { log("enable"); }
    void start() override { log("start"); }
    void fixedUpdate() override { log("fixed"); }
    void update() override {
        log("update");
        // Runs after the entry is logged, so whatever the action causes appears behind this
        // update.
        if (onUpdate) onUpdate(*this);
    }
    void lateUpdate() override { log("late"); }
    void onDisable() override { log("disable"); }
    void onDestroy() override { log("destroy"); }

private:
    void log(const char* what) { journal().push_back(label + ":" + what); }
};

// Uses no per-frame hook at all.
class Quiet : public Component {};

}  // namespace bd::test
