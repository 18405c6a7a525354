#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/events/Messenger.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/time/Scheduler.h"
#include "engine/time/TimeState.h"
#include "engine/tween/Tweener.h"

namespace engine {

class PhysicsWorld;

/// The world: owns every scene object (live ones and templates), and runs the frame loop.
///
/// One frame, in order:
///  1. fixed steps due (each: FixedUpdate, physics step, contact and trigger callbacks);
///  2. Start of components that have not started;
///  3. Update;
///  4. routines resumed, delayed calls made;
///  5. tweens advanced;
///  6. LateUpdate (the camera rig runs here);
///  7. destructions that are due, so that nothing destroyed this frame is drawn;
///  -- the front end draws --
///  8. end-of-frame routines, then destructions they asked for; input flags cleared.
///
/// The newest scene still alive is the active one; the static look-ups (GameObject::Find...,
/// Time, Instantiate) go to it. Components ask their own scene (Component::scene()), which is the
/// right one however many scenes are alive.
class Scene {
public:
    explicit Scene(std::string name = "Main");
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    static Scene& active();
    static Scene* activeOrNull();

    const std::string& name() const { return name_; }

    // --- objects ---
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    /// An object for a template tree; it never runs and look-ups never find it.
    GameObject* CreateTemplate(std::string name, Transform* parent = nullptr);
    /// Copies `original` (a template or a live object) with its whole tree, places it, then runs
    /// Awake for every component of the copy in hierarchy order, then OnEnable.
    GameObject* Instantiate(const GameObject& original, const Vector3& position,
                            const Quaternion& rotation, Transform* parent = nullptr);
    /// Copies keeping the original's local placement, under `parent` (or at the root).
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    /// Destroys the object and its subtree at the end of this frame, or `delay` seconds of game
    /// time from now.
    void Destroy(GameObject* go, float delay = 0.0f);
    /// Destroys one component at the end of this frame.
    void Destroy(Component* c);
    void DestroyImmediate(GameObject* go);

    /// First active object with this name / tag, in hierarchy order.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    /// First active component of type T anywhere in the scene, in hierarchy order.
    template <class T>
    T* FindObjectOfType() const {
        T* found = nullptr;
        for (GameObject* root : roots_) {
            root->visit(false, [&](const GameObject& go) {
                found = go.GetComponent<T>();
                return found == nullptr;
            });
            if (found) break;
        }
        return found;
    }
    const std::vector<GameObject*>& roots() const { return roots_; }
    /// Number of live (non-template) objects.
    size_t objectCount() const { return liveCount_; }

    // --- frame loop ---
    /// Steps 1 to 7 of a frame; `realDeltaSeconds` is the wall-clock time since the last frame.
    void BeginFrame(double realDeltaSeconds);
    /// Step 8 of a frame.
    void EndFrame();
    void Frame(double realDeltaSeconds) {
        BeginFrame(realDeltaSeconds);
        EndFrame();
    }
    /// The application went to the background (true) or came back (false).
    void NotifyApplicationPause(bool paused);
    void NotifyApplicationQuit();

    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    Scheduler& scheduler() { return scheduler_; }
    Tweener& tweens() { return tweens_; }
    Messenger& messenger() { return messenger_; }
    Input& input() { return input_; }
    /// A seed for an independent random stream (a particle system's). The seeds follow from the
    /// run's seed (Random::InitState) and the order of asking, so the same scene built with the
    /// same seed gets the same streams, however many scenes the process built before.
    uint32_t NewStreamSeed() { return streamSeeds_.NextUInt(); }
    PhysicsWorld& physics();
    bool hasPhysics() const { return physics_ != nullptr; }

    /// Called after every fixed step, once the physics step and its callbacks are done. Used by
    /// tests and tools that watch the simulation.
    std::function<void()> afterFixedStep;

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    struct Placement {
        Vector3 position;
        Quaternion rotation;
    };
    GameObject* instantiate(const GameObject& original, Transform* parent,
                            const Placement* placement);
    std::vector<Ref<Component>> activeComponents() const;
    GameObject* newObject(std::string name, Transform* parent, bool isTemplate);
    GameObject* cloneTree(const GameObject& src, Transform* parent, ObjectRemap& remap,
                          std::vector<GameObject*>& created);
    void registerComponent(Component* c);
    void awakeAndEnable(const std::vector<GameObject*>& objects);
    void enableComponent(Component* c);
    void disableComponent(Component* c);
    void destroyNow(GameObject* go);
    void destroyComponentNow(Component* c);
    void processDestroyQueue();
    template <class Call>
    static void runList(std::vector<Component*>& list, unsigned flag, Call call);
    void fixedStep();
    void runStarts();
    void collectGarbage();
    void addRoot(GameObject* go);
    void removeRoot(GameObject* go);

    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    size_t liveCount_ = 0;

    std::vector<Component*> updateList_, fixedList_, lateList_;
    std::vector<Component*> pendingStart_;
    struct QueuedDestroy {
        Ref<GameObject> object;
        Ref<Component> component;
        double at;
    };
    std::vector<QueuedDestroy> destroyQueue_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    bool tearingDown_ = false;

    TimeState time_;
    Scheduler scheduler_;
    Tweener tweens_;
    Messenger messenger_;
    Input input_;
    RandomStream streamSeeds_;
    std::unique_ptr<PhysicsWorld> physics_;
};

/// Shorthands for the active scene.
inline GameObject* Instantiate(const GameObject& original, const Vector3& position,
                               const Quaternion& rotation, Transform* parent = nullptr) {
    return Scene::active().Instantiate(original, position, rotation, parent);
}
inline void Destroy(GameObject* go, float delay = 0.0f) {
    Scene::active().Destroy(go, delay);
}

}  // namespace engine
