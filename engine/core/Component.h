#pragma once

#include <functional>
#include <memory>
#include <string>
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

/// A component on a scene object. The frame loop calls the lifecycle operations in the order the
/// engine documents (Awake, OnEnable, Start, FixedUpdate, Update, LateUpdate, ...).
class Component : public Object {
public:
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

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Lifecycle. The defaults do nothing; a component whose Update, FixedUpdate or LateUpdate is
    // not overridden is dropped from that list after one call.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { wants_ &= ~kUpdate; }
    virtual void FixedUpdate() { wants_ &= ~kFixedUpdate; }
    virtual void LateUpdate() { wants_ &= ~kLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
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
    enum : unsigned { kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4 };

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool onEnableCalled_ = false;  // OnEnable ran and OnDisable has not since
    bool destroying_ = false;
    unsigned wants_ = kUpdate | kFixedUpdate | kLateUpdate;
};

/// Base for concrete components: provides Clone() through the copy constructor.
/// `class Foo final : public engine::Behaviour<Foo> { ... };`
template <class Derived, class Base = Component>
class Behaviour : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace engine
