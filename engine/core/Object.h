#pragma once

#include <memory>
#include <string>

namespace engine {

namespace detail {
/// Shared by an object and every handle to it; cleared when the object is destroyed.
struct Life {
    bool alive = true;
};
}  // namespace detail

/// Base of everything the scene owns (scene objects, components, assets). Each one carries a
/// life token, so that a handle kept across frames can tell that its object was destroyed.
class Object {
public:
    Object() : life_(std::make_shared<detail::Life>()) {}
    // A copy is a new object with its own life.
    Object(const Object&) : life_(std::make_shared<detail::Life>()) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { life_->alive = false; }

    bool alive() const { return life_->alive; }

protected:
    void markDestroyed() { life_->alive = false; }

private:
    template <class T>
    friend class Ref;
    std::shared_ptr<detail::Life> life_;
};

/// A non-owning handle to a scene object, component or asset. It reads as empty once its object
/// has been destroyed, the way the platform's references compare equal to null.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) life_ = static_cast<const Object*>(p)->life_;
    }
    template <class U>
    Ref(const Ref<U>& o) : ptr_(o.ptr_), life_(o.life_) {}

    T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    /// True when the handle was set once and its object has gone since.
    bool destroyed() const { return life_ && !life_->alive; }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    template <class U>
    friend class Ref;
    T* ptr_ = nullptr;
    std::shared_ptr<detail::Life> life_;
};

}  // namespace engine
