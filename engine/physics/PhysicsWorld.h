#pragma once

#include <memory>

#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"

namespace engine {

class Scene;
class Collider;
class Rigidbody;
class HingeJoint;
class Transform;
class Component;
enum class ForceMode;

/// The Bullet world behind a scene. Colliders, bodies and joints register themselves while
/// enabled; the scene calls Step once per fixed step.
///
/// Rules the game relies on:
/// - A collider belongs to the nearest rigid body on its object or above it; without one it is
///   static (and still follows its transform). A body's solid colliders form its shape (a
///   compound when there are several or they sit off the body's origin); its trigger colliders
///   follow it as separate volumes.
/// - Contacts (OnCollisionEnter/Exit) come from solid pairs with at least one simulated body.
///   Trigger contacts (OnTriggerEnter/Stay/Exit) come from pairs with at least one trigger and at
///   least one rigid body, kinematic ones included, and only while the volumes truly overlap:
///   faces that merely touch are no contact.
/// - A simulated body that its drag stops at every step (drag times the step at least 1) and that
///   has kept still for a few steps rests: it leaves the solver as a fixed body, and reads as
///   sleeping, until something that moves by itself touches it (a simulated body its drag lets
///   go, faster than Bullet's sleeping threshold; a kinematic body being moved), it is moved,
///   pushed or changed, or a solid near it goes or moves. A settled pile costs next to nothing.
/// - Callbacks go out after the step in the order of the colliders' registration, trigger pairs
///   first, to the enabled components of both objects and of the objects owning the bodies. A
///   collider that left the world in the meantime gets no more callbacks (and no exit).
class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Contact solver iterations per step: six, the usual default of game physics, rather than
    /// Bullet's ten; the ball piles settle and stay inside their walls as well, for less work.
    static constexpr int kSolverIterations = 6;

    /// Pushes kinematic bodies and moved colliders, steps the simulation, pulls simulated bodies
    /// back into their transforms, then calls the contact and trigger callbacks.
    void Step(float dt);

    /// See Physics::Raycast; this one queries this world rather than the active scene's.
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                 float maxDistance, int layerMask,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    /// The scene is being torn down: every contact pair goes at once, as removing objects one by
    /// one would search the whole pair list for each. Queries still work; steps no longer come.
    void PrepareForTeardown();

    /// (0, -9.81, 0) unless changed.
    Vector3 gravity() const;
    void SetGravity(const Vector3& g);

private:
    friend class Collider;
    friend class Rigidbody;
    friend class HingeJoint;
    friend class Transform;

    /// Told by a transform that carries this world's bodies or colliders that it moved.
    void transformMoved(Transform& t);

    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void colliderChanged(Collider& c);
    Rigidbody* attachedBody(const Collider& c) const;

    void addBody(Rigidbody& rb);
    void removeBody(Rigidbody& rb);
    /// Kinematic switch or mass: the body is rebuilt at the next step.
    void bodyChanged(Rigidbody& rb, bool kinematicSwitched);
    void bodyConstraintsChanged(Rigidbody& rb);
    /// Drag or gravity: a resting body takes part again.
    void bodySettingsChanged(Rigidbody& rb);
    Vector3 bodyVelocity(const Rigidbody& rb, bool angular) const;
    void setBodyVelocity(Rigidbody& rb, const Vector3& v, bool angular);
    void addBodyForce(Rigidbody& rb, const Vector3& f, ForceMode mode, bool torque);
    bool bodySleeping(const Rigidbody& rb) const;

    void addJoint(HingeJoint& j);
    void removeJoint(HingeJoint& j);

    // The world's slots kept in the components, and a body's velocities from before it entered.
    static int& handle(Collider& c);
    static int& handle(Rigidbody& rb);
    static int& handle(HingeJoint& j);
    static int handleOf(const Collider& c);
    static int handleOf(const Rigidbody& rb);
    static Vector3& waitingVelocity(Rigidbody& rb, bool angular);
    // A transform's count of this world's bodies and colliders, and whether its move is listed.
    static int& physicsUsers(Transform& t);
    static bool& physicsListed(Transform& t);
    /// False once the component has shown it does nothing with a stay (see Component).
    static bool wantsTriggerStay(const Component& c);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
