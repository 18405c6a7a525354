#pragma once

#include <any>
#include <functional>
#include <map>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Errors.h"

namespace engine {

/// Named events with typed handlers.
///  1. A handler is registered under a name with a fixed signature.
///  2. A broadcast calls every handler of the name, in the order added, synchronously.
///  3. A broadcast under a name nobody listens to does nothing.
///  4. A handler whose signature differs from the name's handlers, removing from a name that has
///     none, and a broadcast with other argument types are programming errors; when the last
///     handler of a name is removed, the name is forgotten.
class Messenger {
public:
    using ListenerId = unsigned long long;

    template <class... Args>
    ListenerId AddListener(const std::string& name, std::function<void(Args...)> handler) {
        const std::type_index sig = typeid(void (*)(Args...));
        auto [it, fresh] = events_.try_emplace(name, Event{sig, {}});
        if (!fresh && it->second.signature != sig)
            Fail("Messenger::AddListener(): handler for \"" + name +
                 "\" has a signature other than the handlers already registered");
        const ListenerId id = nextId_++;
        it->second.handlers.push_back({id, std::any(std::move(handler))});
        return id;
    }

    template <class... Args>
    void RemoveListener(const std::string& name, ListenerId id) {
        auto it = events_.find(name);
        if (it == events_.end())
            Fail("Messenger::RemoveListener(): no handler is registered for \"" + name + "\"");
        if (it->second.signature != std::type_index(typeid(void (*)(Args...))))
            Fail("Messenger::RemoveListener(): handler for \"" + name +
                 "\" has a signature other than the handlers registered");
        auto& hs = it->second.handlers;
        for (size_t i = 0; i < hs.size(); ++i)
            if (hs[i].id == id) {
                hs.erase(hs.begin() + static_cast<long>(i));
                break;
            }
        if (hs.empty()) events_.erase(it);
    }

    template <class... Args>
    void Broadcast(const std::string& name, Args... args) {
        auto it = events_.find(name);
        if (it == events_.end()) return;
        if (it->second.signature != std::type_index(typeid(void (*)(Args...))))
            Fail("Messenger::Broadcast(): arguments for \"" + name +
                 "\" differ from the registered handlers' signature");
        // Copy, so that handlers may add or remove listeners while being called.
        const auto handlers = it->second.handlers;
        for (const auto& h : handlers)
            std::any_cast<const std::function<void(Args...)>&>(h.fn)(args...);
    }

    bool HasListeners(const std::string& name) const { return events_.count(name) != 0; }
    void Clear() { events_.clear(); }

private:
    struct Handler {
        ListenerId id;
        std::any fn;
    };
    struct Event {
        std::type_index signature;
        std::vector<Handler> handlers;
    };
    std::map<std::string, Event> events_;
    ListenerId nextId_ = 1;
};

}  // namespace engine
