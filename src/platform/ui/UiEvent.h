#pragma once
// A list of listeners a control calls when something happens (a click, a new value).
// Listeners added during a call first run on the next call; removing all of them during a call
// lets the call finish with the ones it started with.
#include <functional>
#include <vector>

namespace bd {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    void addListener(Listener fn) {
        if (fn) listeners_.push_back(std::move(fn));
    }
    void removeAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    void invoke(Args... args) {
        std::vector<Listener> now = listeners_;
        for (Listener& fn : now) fn(args...);
    }

private:
    std::vector<Listener> listeners_;
};

}  // namespace bd
