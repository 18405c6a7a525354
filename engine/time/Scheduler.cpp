#include "engine/time/Scheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/time/TimeState.h"

namespace engine {

namespace {
// Sums of frame times are not exact; a wait that is due "now" must not slip a frame.
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

void Routine::Awaiter::await_suspend(Handle) noexcept {
    promise->kind = kind;
    const Scheduler* s = promise->scheduler;
    promise->until = amount;  // made absolute by the scheduler below
    if (s) s->stamp(*promise);
}

Scheduler::~Scheduler() {
    for (auto& e : entries_)
        if (e.handle) e.handle.destroy();
}

void Scheduler::stamp(Routine::promise_type& p) const {
    p.frame = time_.frameCount;
    if (p.kind == WaitKind::GameTime)
        p.until += time_.inFixedStep ? time_.fixedTime : time_.time;
    else if (p.kind == WaitKind::RealTime)
        p.until += time_.unscaledTime;
}

unsigned long long Scheduler::Start(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return 0;
    h.promise().scheduler = this;
    const unsigned long long id = nextId_++;
    entries_.push_back(Entry{h, &owner, Ref<Component>(&owner), id});
    const size_t index = entries_.size() - 1;
    resume(index);
    // Entries are only marked while a routine runs, so this one is still where it was put.
    const bool alive = static_cast<bool>(entries_[index].handle);
    // One that ended in its first step goes at once when it is the last; anything else that
    // ended waits for the frame's pass.
    if (!alive && depth_ == 0 && index + 1 == entries_.size()) entries_.pop_back();
    return alive ? id : 0;
}

void Scheduler::resume(size_t index) {
    Routine::Handle h = entries_[index].handle;
    entries_[index].running = true;
    entries_[index].handle.promise().kind = WaitKind::None;
    ++depth_;
    h.resume();
    --depth_;
    // The vector may have grown while the routine ran; find the entry again by position.
    Entry& e = entries_[index];
    e.running = false;
    std::exception_ptr error = h.promise().error;
    if (h.done() || e.cancelled) {
        h.destroy();
        e.handle = {};
    }
    if (error) std::rethrow_exception(error);
}

bool Scheduler::due(const Entry& e) const {
    if (!e.handle || e.cancelled || e.running) return false;
    const auto& p = e.handle.promise();
    switch (p.kind) {
        case WaitKind::GameTime:
            return time_.time + kTimeEpsilon >= p.until;
        case WaitKind::RealTime:
            return time_.unscaledTime + kTimeEpsilon >= p.until;
        case WaitKind::NextFrame:
            return time_.frameCount > p.frame;
        default:
            return false;
    }
}

size_t Scheduler::find(unsigned long long id) const {
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                                     [](const Entry& e, unsigned long long v) { return e.id < v; });
    return it != entries_.end() && it->id == id ? static_cast<size_t>(it - entries_.begin())
                                                : entries_.size();
}

void Scheduler::ResumeDue() {
    // The lists are taken out while they are used: a routine may start others, never this pass.
    std::vector<unsigned long long> ids;
    ids.swap(dueIds_);
    ids.clear();
    for (const Entry& e : entries_)
        if (due(e)) ids.push_back(e.id);
    for (unsigned long long id : ids) {
        const size_t i = find(id);
        if (i < entries_.size() && due(entries_[i])) resume(i);
    }
    dueIds_.swap(ids);

    // Delayed calls, earliest first; a call made now for "now" waits for the next pass.
    std::vector<size_t> dueCalls;
    dueCalls.swap(dueCalls_);
    dueCalls.clear();
    for (size_t i = 0; i < calls_.size(); ++i)
        if (!calls_[i].cancelled && time_.time + kTimeEpsilon >= calls_[i].at)
            dueCalls.push_back(i);
    std::sort(dueCalls.begin(), dueCalls.end(), [&](size_t a, size_t b) {
        return calls_[a].at != calls_[b].at ? calls_[a].at < calls_[b].at
                                            : calls_[a].order < calls_[b].order;
    });
    std::vector<unsigned long long> orders;
    orders.swap(dueOrders_);
    orders.clear();
    for (size_t i : dueCalls) orders.push_back(calls_[i].order);
    dueCalls_.swap(dueCalls);
    for (unsigned long long order : orders) {
        // Calls stay in the order they were made (their order numbers grow).
        const auto it =
            std::lower_bound(calls_.begin(), calls_.end(), order,
                             [](const Call& c, unsigned long long v) { return c.order < v; });
        if (it == calls_.end() || it->order != order) continue;
        Call& c = *it;
        if (!c.cancelled && c.owner) {
            c.cancelled = true;
            auto fn = std::move(c.call);
            fn();  // may add calls; `c` is not used after this
        }
    }
    dueOrders_.swap(orders);
    compact();
}

void Scheduler::ResumeEndOfFrame() {
    std::vector<unsigned long long> ids;
    ids.swap(dueIds_);
    ids.clear();
    for (const Entry& e : entries_)
        if (e.handle && !e.cancelled && !e.running &&
            e.handle.promise().kind == WaitKind::EndOfFrame)
            ids.push_back(e.id);
    for (unsigned long long id : ids) {
        const size_t i = find(id);
        if (i == entries_.size()) continue;
        Entry& e = entries_[i];
        if (e.handle && !e.cancelled && e.handle.promise().kind == WaitKind::EndOfFrame) resume(i);
    }
    dueIds_.swap(ids);
    compact();
}

void Scheduler::Stop(const Component& owner, unsigned long long id) {
    const size_t i = find(id);
    if (i == entries_.size()) return;
    Entry& e = entries_[i];
    if (e.owner != &owner || !e.handle) return;
    e.cancelled = true;
    if (!e.running) {
        e.handle.destroy();
        e.handle = {};
    }
}

void Scheduler::StopAll(const Component& owner) {
    for (Entry& e : entries_) {
        if (e.owner != &owner || !e.handle) continue;
        e.cancelled = true;
        if (!e.running) {
            Routine::Handle h = e.handle;
            e.handle = {};
            h.destroy();
        }
    }
}

void Scheduler::Invoke(Component& owner, std::function<void()> call, double delaySeconds) {
    const double now = time_.inFixedStep ? time_.fixedTime : time_.time;
    calls_.push_back(Call{Ref<Component>(&owner), std::move(call), now + delaySeconds, nextId_++});
}

void Scheduler::CancelInvokes(const Component& owner) {
    for (Call& c : calls_)
        if (c.owner.get() == &owner) c.cancelled = true;
}

void Scheduler::Forget(const Component& owner) {
    StopAll(owner);
    CancelInvokes(owner);
}

size_t Scheduler::routineCount() const {
    return static_cast<size_t>(std::count_if(
        entries_.begin(), entries_.end(), [](const Entry& e) { return e.handle && !e.cancelled; }));
}

void Scheduler::compact() {
    if (depth_ != 0) return;
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.handle; }),
        entries_.end());
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(),
                                [](const Call& c) { return c.cancelled || !c.owner; }),
                 calls_.end());
}

}  // namespace engine
