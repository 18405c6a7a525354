/*
 * Attaches components to scene objects and carries changes of the active flag down the transform
 * tree. Each object caches activeInHierarchy_, its own flag combined with its parent's cached
 * value, so a change has to reach the whole affected subtree. On live objects the flags of that
 * subtree are settled first, and only then does the Scene run Awake and OnEnable, or OnDisable, so
 * handlers see a consistent tree.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene* scene, std::string name_, bool isTemplate)
    : name(std::move(name_)), scene_(scene), transform_(this), isTemplate_(isTemplate) {}

GameObject::~GameObject() = default;

void GameObject::attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    // A template only stores the component. On an inactive live object, Awake waits until the
    // object is activated.
    if (isTemplate_ || !scene_) return;
    scene_->registerComponent(raw);
    if (activeInHierarchy_) {
        raw->awoken_ = true;
        raw->Awake();
        // Awake may have destroyed, disabled or deactivated this component, so everything is
        // tested again. The pointer can still be read because the Scene keeps destroyed components
        // until collectGarbage().
        if (raw->alive() && !raw->destroying_ && raw->enabled_ && activeInHierarchy_)
            scene_->enableComponent(raw);
    }
}

void GameObject::RemoveComponentNow(Component* c) {
    if (scene_) scene_->destroyComponentNow(c);
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    const Transform* p = transform_.parent();
    refreshActive(p ? p->gameObject()->activeInHierarchy() : true);
}

void GameObject::refreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    // No change here means none below, so the walk can end.
    if (now == activeInHierarchy_) return;
    if (isTemplate_ || !scene_) {
        activeInHierarchy_ = now;
        for (Transform* c : transform_.children()) c->gameObject()->refreshActive(now);
        return;
    }
    if (now) {
        // Collect the subtree that becomes active, then Awake (where not yet done) and OnEnable.
        std::vector<GameObject*> objects;
        activeInHierarchy_ = true;
        std::vector<GameObject*> stack{this};
        while (!stack.empty()) {
            GameObject* go = stack.back();
            stack.pop_back();
            objects.push_back(go);
            const auto& ch = go->transform_.children();
            // Pushed in reverse so that children come off the stack in their own order.
            for (auto it = ch.rbegin(); it != ch.rend(); ++it) {
                GameObject* c = (*it)->gameObject();
                const bool childNow = c->activeSelf_;
                // A child whose own flag is off stays inactive with everything below it: with A >
                // B (off) > C, activating A reaches neither B nor C.
                if (childNow) {
                    c->activeInHierarchy_ = true;
                    stack.push_back(c);
                }
            }
        }
        scene_->awakeAndEnable(objects);
    } else {
        // OnDisable in hierarchy order, then routines end (as the platform does for an object that
        // goes inactive).
        std::vector<GameObject*> objects;
        std::vector<GameObject*> stack{this};
        while (!stack.empty()) {
            GameObject* go = stack.back();
            stack.pop_back();
            if (!go->activeInHierarchy_) continue;
            objects.push_back(go);
            const auto& ch = go->transform_.children();
            for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back((*it)->gameObject());
        }
        // Cleared before any OnDisable runs, so StartCoroutine() called from a handler refuses
        // these objects.
        for (GameObject* go : objects) go->activeInHierarchy_ = false;
        for (GameObject* go : objects)
            for (size_t i = 0; i < go->components_.size(); ++i)
                scene_->disableComponent(go->components_[i].get());
        for (GameObject* go : objects)
            for (auto& c : go->components_) scene_->scheduler().StopAll(*c);
    }
}

}  // namespace engine
