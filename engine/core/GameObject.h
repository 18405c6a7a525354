#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

/// A scene object: name, tag, layer, active flag, a transform and components. The scene owns it;
/// pointers to it are non-owning, and a Ref<GameObject> tells when it has been destroyed.
class GameObject final : public Object {
public:
    GameObject(Scene* scene, std::string name, bool isTemplate);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    /// Physics layer, 0 to 31.
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    /// Template objects sit outside the live scene: they never run and are never found.
    bool isTemplate() const { return isTemplate_; }

    bool activeSelf() const { return activeSelf_; }
    /// Active itself and all its parents. For a template this describes the tree as a copy of
    /// it will start; the template itself never runs.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);
    bool CompareTag(std::string_view t) const { return tag == t; }
    /// Marked by the game manager; there is only one scene, so it is a flag and nothing more.
    void DontDestroyOnLoad() { dontDestroyOnLoad_ = true; }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (c->is<T>() && !c->destroying_) return static_cast<T*>(c.get());
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (c->is<T>() && !c->destroying_) out.push_back(static_cast<T*>(c.get()));
        return out;
    }
    /// The same into `out` (emptied first), so that per-frame code can keep one list.
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        out.clear();
        for (auto& c : components_)
            if (c->is<T>() && !c->destroying_) out.push_back(static_cast<T*>(c.get()));
    }
    /// This object and its descendants in hierarchy order (inactive ones only when asked).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        visit(includeInactive, [&](const GameObject& go) {
            if (!found) found = go.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        visit(includeInactive, [&](const GameObject& go) {
            for (T* t : go.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    /// This object and then its parents, nearest first.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }

    /// Adds a component; on a live, active object its Awake and OnEnable run at once.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    void RemoveComponentNow(Component* c);

    /// Depth-first, pre-order walk of this object and its descendants; `f` returns false to stop.
    /// Inactive objects (and everything below them) are skipped unless includeInactive.
    template <class F>
    bool visit(bool includeInactive, F&& f) const {
        if (!includeInactive && !activeInHierarchy_) return true;
        if (!f(*this)) return false;
        for (Transform* child : transform_.children())
            if (!child->gameObject()->visit(includeInactive, f)) return false;
        return true;
    }

private:
    friend class Scene;
    friend class Transform;
    void attach(std::unique_ptr<Component> c);
    void refreshActive(bool parentActive);

    Scene* scene_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool isTemplate_;
    bool dontDestroyOnLoad_ = false;
    bool destroying_ = false;
    size_t index_ = 0;  // position in the scene's object list
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

}  // namespace engine
