#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

/// An ordered list of argument-less handlers bound by the scene designer (a button's onClick, a
/// panel's show and hide events). Invoke calls them in the order they were added.
class UIEvent {
public:
    void AddListener(std::function<void()> handler) { handlers_.push_back(std::move(handler)); }
    void RemoveAllListeners() { handlers_.clear(); }
    size_t listenerCount() const { return handlers_.size(); }

    void Invoke() const {
        // A copy, so that a handler may bind or unbind handlers while the list runs.
        const auto handlers = handlers_;
        for (const auto& h : handlers)
            if (h) h();
    }

private:
    std::vector<std::function<void()>> handlers_;
};

}  // namespace engine
