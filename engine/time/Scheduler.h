#pragma once

#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;
struct TimeState;

/// Runs the resumable routines and delayed calls of a scene's components.
class Scheduler {
public:
    explicit Scheduler(const TimeState& time) : time_(time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Takes over the routine and runs its first step now. Returns its id (0 when it finished
    /// within that first step).
    unsigned long long Start(Component& owner, Routine routine);
    void Stop(const Component& owner, unsigned long long id);
    void StopAll(const Component& owner);
    void Invoke(Component& owner, std::function<void()> call, double delaySeconds);
    void CancelInvokes(const Component& owner);
    /// Ends everything the component owns (it is being destroyed or its object deactivated).
    void Forget(const Component& owner);

    /// Resumes routines whose game-time, real-time or next-frame wait is over, and makes the
    /// delayed calls that are due.
    void ResumeDue();
    /// Resumes routines waiting for the end of the frame.
    void ResumeEndOfFrame();

    size_t routineCount() const;

private:
    friend struct Routine::Awaiter;
    /// Makes a suspending routine's wait absolute, from the clock of this moment.
    void stamp(Routine::promise_type& p) const;
    struct Entry {
        Routine::Handle handle;
        const Component* owner;
        Ref<Component> ownerRef;
        unsigned long long id;
        bool running = false;
        bool cancelled = false;
    };
    struct Call {
        Ref<Component> owner;
        std::function<void()> call;
        double at;
        unsigned long long order;
        bool cancelled = false;
    };
    void resume(size_t index);
    bool due(const Entry& e) const;
    /// Drops ended routines and made or cancelled calls: once a pass, not at every start or stop.
    void compact();
    /// The entry with this id, or entries_.size(). Entries stay in the order of their ids.
    size_t find(unsigned long long id) const;

    const TimeState& time_;
    std::vector<Entry> entries_;
    std::vector<Call> calls_;
    unsigned long long nextId_ = 1;
    int depth_ = 0;  // > 0 while a routine runs; entries are then only marked, never erased
    // Lists of one pass, kept so that a frame allocates nothing once they have grown.
    std::vector<unsigned long long> dueIds_, dueOrders_;
    std::vector<size_t> dueCalls_;
};

}  // namespace engine
