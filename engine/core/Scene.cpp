/*
 * Owns the scene's objects and drives their components through each frame. BeginFrame() advances
 * the clocks, runs the fixed steps that are due, then pending Starts, Update, routines, tweens and
 * LateUpdate; EndFrame() resumes end-of-frame routines and frees memory. Handlers may create,
 * disable or destroy objects while lists are being walked, so destruction has two parts: the
 * object is notified, marked dead and moved to a graveyard, and collectGarbage() deletes it after
 * the lists have dropped their raw pointers. Flags on each component record which callbacks it has
 * had and guard against repeating them.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/io/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Every live scene, oldest first: the newest is the active one. A scene leaves it wherever it
// stands when it dies, so that the active scene is never a freed one.
std::vector<Scene*>& liveScenes() {
    // Created on the first call, so even a scene built during static initialisation finds it
    // ready.
    static std::vector<Scene*> scenes;
    return scenes;
}
constexpr double kTimeEpsilon = 1e-9;
// Told apart from the run's seed, so that the streams' seeds are not the shared sequence itself.
constexpr uint32_t kStreamSeedSalt = 0x5EED5A17u;
}  // namespace

Scene::Scene(std::string name)
    : name_(std::move(name)),
      scheduler_(time_),
      tweens_(time_),
      streamSeeds_(Random::seed() ^ kStreamSeedSalt) {
    liveScenes().push_back(this);
}

Scene::~Scene() {
    tearingDown_ = true;
    if (physics_) physics_->PrepareForTeardown();
    // Everything is switched off and told it is going before anything is freed, so that handlers
    // may still look at each other.
    std::vector<GameObject*> live;
    // Only live objects hang from roots_; templates are in objects_ alone and so get no callbacks
    // here.
    for (GameObject* root : roots_)
        root->visit(true, [&](const GameObject& go) {
            live.push_back(const_cast<GameObject*>(&go));
            return true;
        });
    for (GameObject* go : live)
        for (auto& c : go->components_) disableComponent(c.get());
    for (GameObject* go : live)
        for (auto& c : go->components_)
            if (c->awoken_ && !c->destroying_) {
                // Set before the call, so that a handler that destroys its own component or starts
                // a routine on it is turned away.
                c->destroying_ = true;
                c->OnDestroy();
            }
    for (GameObject* go : live)
        for (auto& c : go->components_) scheduler_.Forget(*c);
    // Walks objects_ rather than the live list, so handles to templates read as empty too.
    for (auto& go : objects_) {
        for (auto& c : go->components_) c->markDestroyed();
        go->markDestroyed();
    }
    // Released while the objects still exist in memory; they are freed only after this body, with
    // the other members.
    physics_.reset();
    auto& scenes = liveScenes();
    scenes.erase(std::find(scenes.begin(), scenes.end(), this));
}

Scene& Scene::active() {
    Scene* s = activeOrNull();
    if (!s) Fail("Scene::active(): no scene exists");
    return *s;
}

Scene* Scene::activeOrNull() {
    return liveScenes().empty() ? nullptr : liveScenes().back();
}

PhysicsWorld& Scene::physics() {
    // Built on first use. Until then physics_ is null, and fixedStep() has no world to step.
    if (!physics_) physics_ = std::make_unique<PhysicsWorld>(*this);
    return *physics_;
}

// ---------------------------------------------------------------- objects

GameObject* Scene::newObject(std::string name, Transform* parent, bool isTemplate) {
    if (parent && parent->gameObject()->isTemplate() != isTemplate)
        Fail("Scene::newObject(): \"" + name +
             "\" and its parent must both be templates or both live");
    auto owned = std::make_unique<GameObject>(this, std::move(name), isTemplate);
    GameObject* go = owned.get();
    // destroyNow() finds the object's slot through this index without a search.
    go->index_ = objects_.size();
    objects_.push_back(std::move(owned));
    if (parent) {
        parent->children_.push_back(&go->transform_);
        go->transform_.parent_ = parent;
        // A new object's own flag is on, so its state in the hierarchy is simply the parent's.
        go->activeInHierarchy_ = parent->gameObject()->activeInHierarchy_;
    } else if (!isTemplate) {
        roots_.push_back(go);
    }
    if (!isTemplate) ++liveCount_;
    return go;
}

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
    return newObject(std::move(name), parent, false);
}

GameObject* Scene::CreateTemplate(std::string name, Transform* parent) {
    return newObject(std::move(name), parent, true);
}

void Scene::addRoot(GameObject* go) {
    if (std::find(roots_.begin(), roots_.end(), go) == roots_.end()) roots_.push_back(go);
}

void Scene::removeRoot(GameObject* go) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), go), roots_.end());
}

GameObject* Scene::cloneTree(const GameObject& src, Transform* parent, ObjectRemap& remap,
                             std::vector<GameObject*>& created) {
    // The copy is live even when the source is a template, so a parent, if given, must be live as
    // well.
    GameObject* go = newObject(src.name, parent, false);
    go->tag = src.tag;
    go->layer = src.layer;
    go->activeSelf_ = src.activeSelf_;
    go->transform_.localPosition_ = src.transform_.localPosition_;
    go->transform_.localRotation_ = src.transform_.localRotation_;
    go->transform_.localScale_ = src.transform_.localScale_;
    go->transform_.invalidate();
    remap.add(&src, go);
    created.push_back(go);
    for (const auto& c : src.components_) {
        if (c->destroying_) continue;
        std::unique_ptr<Component> copy = c->Clone();
        // Wired up directly instead of through attach(), which could run Awake before the rest of
        // the tree exists.
        copy->gameObject_ = go;
        remap.add(c.get(), copy.get());
        Component* raw = copy.get();
        go->components_.push_back(std::move(copy));
        registerComponent(raw);
    }
    for (const Transform* child : src.transform_.children())
        cloneTree(*child->gameObject(), &go->transform_, remap, created);
    return go;
}

GameObject* Scene::Instantiate(const GameObject& original, const Vector3& position,
                               const Quaternion& rotation, Transform* parent) {
    const Placement placement{position, rotation};
    return instantiate(original, parent, &placement);
}

GameObject* Scene::Instantiate(const GameObject& original, Transform* parent) {
    return instantiate(original, parent, nullptr);
}

GameObject* Scene::instantiate(const GameObject& original, Transform* parent,
                               const Placement* placement) {
    ObjectRemap remap;
    std::vector<GameObject*> created;
    GameObject* root = cloneTree(original, parent, remap, created);
    if (placement) {
        // Placed before any callback, so Awake already sees the final position and rotation.
        // Without a placement the root keeps the original's local values.
        root->transform_.SetPosition(placement->position);
        root->transform_.SetRotation(placement->rotation);
    }
    // A reference may point anywhere in the tree, so remapping waits until every object and
    // component has its copy in the map.
    for (GameObject* go : created)
        for (auto& c : go->components_) c->RemapReferences(remap);
    // Active flags of the copy, without callbacks yet.
    for (GameObject* go : created) {
        // Parents come before their children in created, so the parent's flag is already final
        // here.
        const Transform* p = go->transform_.parent_;
        go->activeInHierarchy_ =
            go->activeSelf_ && (p ? p->gameObject()->activeInHierarchy_ : true);
    }
    std::vector<GameObject*> active;
    for (GameObject* go : created)
        if (go->activeInHierarchy_) active.push_back(go);
    awakeAndEnable(active);
    return root;
}

void Scene::awakeAndEnable(const std::vector<GameObject*>& objects) {
    // A snapshot, since handlers may add components and move the objects' own vectors. A component
    // added meanwhile gets its callbacks from attach().
    std::vector<Component*> comps;
    for (GameObject* go : objects)
        for (auto& c : go->components_) comps.push_back(c.get());
    // All Awakes run before the first OnEnable of this pass, so components of one tree can find
    // each other woken. Both loops test the state again because an earlier handler may have
    // destroyed or deactivated a later component.
    for (Component* c : comps) {
        if (c->destroying_ || c->awoken_ || !c->gameObject_->activeInHierarchy_) continue;
        c->awoken_ = true;
        c->Awake();
    }
    for (Component* c : comps) {
        if (c->destroying_ || !c->awoken_ || !c->enabled_ || !c->gameObject_->activeInHierarchy_)
            continue;
        enableComponent(c);
    }
}

void Scene::registerComponent(Component* c) {
    // Each component enters all three lists, whatever it overrides; runList() drops it from a list
    // once the inherited empty method has run.
    updateList_.push_back(c);
    fixedList_.push_back(c);
    lateList_.push_back(c);
}

void Scene::enableComponent(Component* c) {
    // Makes repeated calls harmless: OnEnable runs again only after a disableComponent().
    if (c->onEnableCalled_ || c->destroying_) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
        if (c->destroying_ || !c->enabled_ || !c->gameObject_->activeInHierarchy_) return;
    }
    // Set before the call, so that a handler which disables its own component gets the matching
    // OnDisable.
    c->onEnableCalled_ = true;
    c->OnEnable();
    // Start runs once in a component's life, so enabling it again later does not queue it again.
    if (!c->started_ && !c->startQueued_) {
        c->startQueued_ = true;
        pendingStart_.push_back(c);
    }
}

void Scene::disableComponent(Component* c) {
    if (!c->onEnableCalled_) return;
    c->onEnableCalled_ = false;
    c->OnDisable();
}

void Scene::Destroy(GameObject* go, float delay) {
    if (!go || !go->alive()) return;
    // A delay counts from the clock the caller sees. With time 10.05 and a fixed step at 10.02, a
    // delay of 0.5 s falls due at 10.52. A negative delay counts as 0, and the object still lives
    // until the queue is next processed.
    const double now = time_.inFixedStep ? time_.fixedTime : time_.time;
    destroyQueue_.push_back({Ref<GameObject>(go), {}, now + std::max(0.0f, delay)});
}

void Scene::Destroy(Component* c) {
    if (!c || !c->alive()) return;
    destroyQueue_.push_back({{}, Ref<Component>(c), time_.time});
}

void Scene::DestroyImmediate(GameObject* go) {
    if (go && go->alive()) destroyNow(go);
}

void Scene::destroyNow(GameObject* root) {
    if (root->destroying_) return;
    std::vector<GameObject*> subtree;
    root->visit(true, [&](const GameObject& go) {
        subtree.push_back(const_cast<GameObject*>(&go));
        return true;
    });
    // Marked as a whole before any handler runs: Find() stops returning these objects, and a
    // nested destroyNow() on one of them returns at once.
    for (GameObject* go : subtree) go->destroying_ = true;
    const bool live = !root->isTemplate_;
    if (live) {
        // Every OnDisable in the subtree comes before the first OnDestroy. The loops use indices
        // because a handler may add components and reallocate the vector.
        for (GameObject* go : subtree)
            for (size_t i = 0; i < go->components_.size(); ++i)
                disableComponent(go->components_[i].get());
        for (GameObject* go : subtree)
            for (size_t i = 0; i < go->components_.size(); ++i) {
                Component* c = go->components_[i].get();
                if (c->destroying_) continue;
                c->destroying_ = true;
                // A component that never woke, such as one on an object that was never active,
                // gets no OnDestroy.
                if (c->awoken_) c->OnDestroy();
            }
        for (GameObject* go : subtree)
            for (auto& c : go->components_) scheduler_.Forget(*c);
    }
    if (root->transform_.parent_)
        root->transform_.detach();
    else if (live)
        removeRoot(root);
    for (GameObject* go : subtree) {
        // Template components skipped the callbacks above, so they get their flag here.
        for (auto& c : go->components_) {
            c->destroying_ = true;
            c->markDestroyed();
        }
        go->markDestroyed();
        if (!go->isTemplate_) --liveCount_;
        // Swap-remove from the object list; the memory waits in the graveyard for a safe point.
        const size_t i = go->index_;
        // The last object fills the gap: removing index 1 of 5 moves object 4 to slot 1 and sets
        // its index_ to 1. The index is read afresh for each object, since an earlier removal may
        // have moved it.
        std::unique_ptr<GameObject> owned = std::move(objects_[i]);
        if (i + 1 != objects_.size()) {
            objects_[i] = std::move(objects_.back());
            objects_[i]->index_ = i;
        }
        objects_.pop_back();
        graveyard_.push_back(std::move(owned));
    }
}

void Scene::destroyComponentNow(Component* c) {
    if (c->destroying_) return;
    disableComponent(c);
    c->destroying_ = true;
    if (c->awoken_) c->OnDestroy();
    scheduler_.Forget(*c);
    c->markDestroyed();
    auto& list = c->gameObject_->components_;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == c) {
            // Only the owning pointer moves. The frame lists may still hold the raw one, so the
            // memory must outlast them.
            componentGraveyard_.push_back(std::move(*it));
            list.erase(it);
            break;
        }
}

void Scene::processDestroyQueue() {
    // The small tolerance keeps rounding in the summed clock from putting off a due entry by a
    // frame.
    const double now = time_.time + kTimeEpsilon;
    // Indexed because handlers may queue more while this runs; entries already due when added are
    // handled in the same pass.
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
        QueuedDestroy& q = destroyQueue_[i];
        if (q.at > now) continue;
        GameObject* go = q.object.get();
        Component* c = q.component.get();
        // Emptied before the handlers run: they may grow the queue and leave q dangling, and an
        // empty entry is what the clean-up below removes.
        q.object.reset();
        q.component.reset();
        if (go) destroyNow(go);
        if (c) destroyComponentNow(c);
    }
    // Also drops entries whose target was destroyed by other means before their time came.
    destroyQueue_.erase(
        std::remove_if(destroyQueue_.begin(), destroyQueue_.end(),
                       [](const QueuedDestroy& q) { return !q.object && !q.component; }),
        destroyQueue_.end());
}

GameObject* Scene::Find(std::string_view name) const {
    GameObject* found = nullptr;
    for (GameObject* root : roots_) {
        root->visit(false, [&](const GameObject& go) {
            // Returning false ends the walk at the first match in hierarchy order. Inactive
            // objects are not searched.
            if (go.name == name && !go.destroying_) found = const_cast<GameObject*>(&go);
            return found == nullptr;
        });
        if (found) break;
    }
    return found;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    for (GameObject* root : roots_) {
        root->visit(false, [&](const GameObject& go) {
            if (go.tag == tag && !go.destroying_) found = const_cast<GameObject*>(&go);
            return found == nullptr;
        });
        if (found) break;
    }
    return found;
}

// ---------------------------------------------------------------- frame loop

void Scene::runStarts() {
    // A Start may enable further components, so batches are taken until none is left, and those
    // start in this frame too.
    while (!pendingStart_.empty()) {
        std::vector<Component*> batch;
        batch.swap(pendingStart_);
        for (Component* c : batch) {
            // Cleared even if Start is skipped below, so that a component disabled while waiting
            // is queued again when it is next enabled.
            c->startQueued_ = false;
            if (c->destroying_ || c->started_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            c->Start();
        }
    }
}

template <class Call>
void Scene::runList(std::vector<Component*>& list, unsigned flag, Call call) {
    // The size is read each time because callbacks may register components. Dropped slots become
    // null rather than being erased, which keeps the indices valid until collectGarbage().
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (!c) continue;
        if (c->destroying_) {
            list[i] = nullptr;
            continue;
        }
        // A component added during this pass is reached but has not started, so its first call
        // comes after a later runStarts().
        if (!c->started_ || !c->isActiveAndEnabled()) continue;
        call(c);
        // The inherited empty method clears its flag when called; an override that leaves the flag
        // alone keeps its place.
        if ((c->wants_ & flag) == 0) list[i] = nullptr;
    }
}

void Scene::fixedStep() {
    // While this is set, Destroy() of an object measures its delay from fixedTime.
    time_.inFixedStep = true;
    time_.fixedTime += time_.fixedDeltaTime;
    // Runs before the physics step, so the step works with what FixedUpdate has just changed.
    runList(fixedList_, Component::kFixedUpdate, [](Component* c) { c->FixedUpdate(); });
    if (physics_) physics_->Step(static_cast<float>(time_.fixedDeltaTime));
    time_.inFixedStep = false;
    if (afterFixedStep) afterFixedStep();
}

void Scene::BeginFrame(double realDeltaSeconds) {
    ++time_.frameCount;
    time_.realtimeSinceStartup += realDeltaSeconds;
    // Limits how much game time one slow frame can add. With a maximum of 0.1 and a time scale of
    // 0.5, a real 0.25 s adds 0.25 to realtimeSinceStartup, 0.1 to unscaledTime and 0.05 to time.
    const double dt = std::clamp(realDeltaSeconds, 0.0, time_.maximumDeltaTime);
    time_.unscaledDeltaTime = dt;
    time_.unscaledTime += dt;
    time_.deltaTime = dt * time_.timeScale;
    // Fixed steps then catch up with this clock: if fixedTime was level with it, adding 0.05 at a
    // step of 0.02 gives two steps and leaves 0.01 for later frames. At time scale 0 the clock
    // stands still and no new step falls due.
    time_.time += time_.deltaTime;

    while (time_.fixedTime + time_.fixedDeltaTime <= time_.time + kTimeEpsilon) fixedStep();

    // Comes after the fixed steps, so a component's first FixedUpdate can fall no earlier than the
    // frame after its Start.
    runStarts();
    runList(updateList_, Component::kUpdate, [](Component* c) { c->Update(); });
    scheduler_.ResumeDue();
    tweens_.Advance();
    runList(lateList_, Component::kLateUpdate, [](Component* c) { c->LateUpdate(); });
    // Objects destroyed during the frame stay usable through LateUpdate and go here.
    processDestroyQueue();
}

void Scene::EndFrame() {
    scheduler_.ResumeEndOfFrame();
    // Catches what the end-of-frame routines have just asked to destroy.
    processDestroyQueue();
    input_.EndFrame();
    collectGarbage();
}

void Scene::collectGarbage() {
    auto prune = [](std::vector<Component*>& list) {
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [](Component* c) { return !c || c->destroying_; }),
                   list.end());
    };
    // Pruning reads destroying_ through the raw pointers, so it must finish before the graveyards
    // release the components.
    prune(updateList_);
    prune(fixedList_);
    prune(lateList_);
    prune(pendingStart_);
    graveyard_.clear();
    componentGraveyard_.clear();
}

std::vector<Ref<Component>> Scene::activeComponents() const {
    // Handles rather than pointers, so that callers can notice when one handler destroys a later
    // component.
    std::vector<Ref<Component>> out;
    for (GameObject* root : roots_)
        root->visit(false, [&](const GameObject& go) {
            for (auto& c : go.components_)
                if (c->isActiveAndEnabled()) out.emplace_back(c.get());
            return true;
        });
    return out;
}

void Scene::NotifyApplicationPause(bool paused) {
    // The list is fixed before the first call: a component destroyed meanwhile is skipped, but one
    // merely disabled is still told.
    for (auto& c : activeComponents())
        if (c) c->OnApplicationPause(paused);
}

void Scene::NotifyApplicationQuit() {
    for (auto& c : activeComponents())
        if (c) c->OnApplicationQuit();
}

}  // namespace engine
