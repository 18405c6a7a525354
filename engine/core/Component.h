#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class Collider;
struct Collision;

/// Maps the objects of an instantiated tree to their copies, so that a copied component can point
/// its references at the copy instead of at the original.
class ObjectRemap {
public:
    void add(const Object* from, Object* to) { map_[from] = to; }
    /// The copy of `ref`'s object when it lies inside the copied tree, else `ref` itself.
    template <class T>
    Ref<T> operator()(const Ref<T>& ref) const {
        T* p = ref.get();
        if (!p) return ref;
        auto it = map_.find(static_cast<const Object*>(p));
        return it == map_.end() ? ref : Ref<T>(static_cast<T*>(it->second));
    }

private:
    std::unordered_map<const Object*, Object*> map_;
};

/// Identifies a started routine, for StopCoroutine.
struct RoutineId {
    unsigned long long value = 0;
};

/// A component class's type, with the type of the class it derives from: a look-up by class
/// compares these instead of asking the language's run-time type information.
struct ComponentType {
    const ComponentType* base;
};

/// A component on a scene object. The frame loop calls the lifecycle operations in the order the
/// engine documents (Awake, OnEnable, Start, FixedUpdate, Update, LateUpdate, ...).
class Component : public Object {
public:
    /// Every component class has a type of its own: Behaviour gives one to each concrete class,
    /// and a class that others derive from declares its own kType and TypeOwner (as Collider does).
    static constexpr ComponentType kType{nullptr};
    using TypeOwner = Component;

    Component() = default;
    /// Copies only what a designer sets; an instantiated copy starts a life of its own.
    Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    Scene* scene() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    /// True when this component is a T or derives from one.
    template <class T>
    bool is() const {
        static_assert(std::is_same_v<typename T::TypeOwner, T>,
                      "the class needs a component type of its own (kType and TypeOwner)");
        if constexpr (std::is_final_v<T>) {
            return type_ == &T::kType;
        } else {
            for (const ComponentType* t = type_; t; t = t->base)
                if (t == &T::kType) return true;
            return false;
        }
    }
    /// This component as a T, or nullptr when it is none.
    template <class T>
    T* as() {
        return is<T>() ? static_cast<T*>(this) : nullptr;
    }
    template <class T>
    const T* as() const {
        return is<T>() ? static_cast<const T*>(this) : nullptr;
    }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Lifecycle. The defaults do nothing; a component whose Update, FixedUpdate or LateUpdate is
    // not overridden is dropped from that list after one call, and one whose OnTriggerStay is not
    // is no longer called for it (the physics world calls it at every step of every stay).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { wants_ &= ~kUpdate; }
    virtual void FixedUpdate() { wants_ &= ~kFixedUpdate; }
    virtual void LateUpdate() { wants_ &= ~kLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) { wants_ &= ~kTriggerStay; }
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    /// Starts a resumable routine owned by this component and runs its first step at once.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();
    /// Calls `call` after `delaySeconds` of game time, unless this component is destroyed first.
    void Invoke(std::function<void()> call, float delaySeconds);
    void CancelInvoke();

    /// A copy of this component with its designer fields (used by Instantiate).
    virtual std::unique_ptr<Component> Clone() const = 0;
    /// Points references into the copied tree at the copies.
    virtual void RemapReferences(const ObjectRemap& /*remap*/) {}

private:
    friend class GameObject;
    friend class Scene;
    friend class PhysicsWorld;
    template <class, class>
    friend class Behaviour;
    enum : unsigned { kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4, kTriggerStay = 8 };

    const ComponentType* type_ = &kType;  // the most derived class's, set by Behaviour
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool onEnableCalled_ = false;  // OnEnable ran and OnDisable has not since
    bool destroying_ = false;
    unsigned wants_ = kUpdate | kFixedUpdate | kLateUpdate | kTriggerStay;
};

/// Base for concrete components: provides the class's type and Clone() through the copy
/// constructor. `class Foo final : public engine::Behaviour<Foo> { ... };`
template <class Derived, class Base = Component>
class Behaviour : public Base {
    static_assert(std::is_same_v<typename Base::TypeOwner, Base>,
                  "a component base class needs a type of its own (kType and TypeOwner)");

public:
    static constexpr ComponentType kType{&Base::kType};
    using TypeOwner = Derived;

    Behaviour() { this->type_ = &kType; }
    Behaviour(const Behaviour& o) : Base(o) { this->type_ = &kType; }
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace engine
