// Contact and trigger events: this step's touching pairs against the last step's, and the calls
// to the components of both sides.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletConversions.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
// Penetration a trigger pair needs before it counts: faces that merely touch are no contact.
constexpr btScalar kTriggerDepth = btScalar(1e-4);
}  // namespace

// Runs once the simulation has its contact points. gather() fills the current pair lists and
// reports solid touches through touched(), so it must come before settleResting(), which decides
// which bodies go to rest. diff() then turns the lists into events, triggers ahead of solids and
// each group in serial order. Both diffs finish before the first handler runs, so the lists
// already stand ready for the next step whatever a handler does.
void PhysicsWorld::Impl::contacts() {
    gather();
    settleResting();
    events.clear();
    diff(trigPrev, trigCurr, true);
    diff(solidPrev, solidCurr, false);
    for (size_t k = 0; k < events.size(); ++k) {
        const Event e = events[k];
        if (e.trigger)
            dispatchTrigger(e);
        else
            dispatchSolid(e);
    }
}

// The velocity a collider's body brought into this step's contacts.
Vector3 PhysicsWorld::Impl::velocityOf(int slot) const {
    const int i = colliders[size_t(slot)].body;
    if (i < 0 || !bodies[size_t(i)].body) return Vector3::zero();
    const BodySlot& b = bodies[size_t(i)];
    // A simulated body's current velocity already holds the solver's response: a ball that hit the
    // floor at 5 m/s may read almost 0 here. impactVelocity was taken before that.
    return vec(b.kinematic ? b.body->getLinearVelocity() : b.impactVelocity);
}

// Turns a Bullet object and the child index of a contact point into a collider slot, or -1 when
// there is none. The user index is a collider slot or a body slot depending on user index 2, so
// that has to be checked first.
int PhysicsWorld::Impl::colliderOf(const btCollisionObject* o, int childIndex) const {
    const int slot = o->getUserIndex();
    if (o->getUserIndex2() == kColliderObject) return slot;
    const BodySlot& b = bodies[size_t(slot)];
    if (b.solids.empty()) return -1;
    // Without a compound the child index names no collider, and the body has a single solid to
    // answer with.
    if (!b.compoundShape) return b.solids[0];
    return childIndex >= 0 && size_t(childIndex) < b.solids.size() ? b.solids[size_t(childIndex)]
                                                                   : -1;
}

// True when the points of one manifold may belong to different colliders of the object, so that
// gather() has to look at each of them.
bool PhysicsWorld::Impl::isCompound(const btCollisionObject* o) const {
    return o->getUserIndex2() == kBodyObject && bodies[size_t(o->getUserIndex())].compoundShape;
}

// The key is the same whichever way round Bullet reports the pair: serials 7 and 3 give 3 << 32 |
// 7, and the slots swap along so that a stays the collider with the lower serial. Serials are used
// because slots are handed out again after a collider goes.
void PhysicsWorld::Impl::addPair(std::vector<Pair>& out, int c0, int c1, const btVector3& point) {
    uint32_t s0 = colliders[size_t(c0)].serial, s1 = colliders[size_t(c1)].serial;
    if (s0 > s1) {
        std::swap(s0, s1);
        std::swap(c0, c1);
    }
    out.push_back({(uint64_t(s0) << 32) | s1, c0, c1, point});
}

// Leaves strictly increasing keys, which diff() relies on. When several points gave the same pair,
// which of them survives is unspecified, as std::sort does not keep equal elements in order.
void PhysicsWorld::Impl::sortUnique(std::vector<Pair>& v) {
    std::sort(v.begin(), v.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
    v.erase(std::unique(v.begin(), v.end(),
                        [](const Pair& x, const Pair& y) { return x.key == y.key; }),
            v.end());
}

ShapeOverlap::Shape PhysicsWorld::Impl::shapeOf(int slot) const {
    const ColliderSlot& cs = colliders[size_t(slot)];
    const Collider& c = *cs.collider;
    const Transform& t = *cs.transform;
    const Dims d = dimsOf(c, cs.kind, cs.box, t.lossyScale());
    ShapeOverlap::Shape s;
    s.kind = d.kind == Dims::Box      ? ShapeOverlap::Shape::Box
             : d.kind == Dims::Sphere ? ShapeOverlap::Shape::Sphere
                                      : ShapeOverlap::Shape::Capsule;
    const Vector3 center = t.TransformPoint(c.center());
    s.center[0] = center.x;
    s.center[1] = center.y;
    s.center[2] = center.z;
    const Quaternion q = t.rotation();
    if (!q.isIdentity()) {
        const btMatrix3x3 m(bt(q).normalized());
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 3; ++k) s.axes[i][k] = m[k][i];  // column i: local axis i
    }
    for (int i = 0; i < 3; ++i) s.half[i] = d.half[i];
    s.radius = d.radius;
    s.halfSegment = d.halfSegment;
    s.axis = d.axis;
    return s;
}

// The colliders a Bullet object stands for, as built.
const int* PhysicsWorld::Impl::collidersOf(const btCollisionObject* o, int& count,
                                           int& single) const {
    // The result points either at the caller's own `single` or into the body's solids, so `single`
    // must live as long as the pointer is used. A body without solids gives count 0.
    if (o->getUserIndex2() == kColliderObject) {
        single = o->getUserIndex();
        count = 1;
        return &single;
    }
    const BodySlot& b = bodies[size_t(o->getUserIndex())];
    count = int(b.solids.size());
    return b.solids.data();
}

const ShapeOverlap::Shape& PhysicsWorld::Impl::cachedShape(int slot) {
    // Both arrays grow to the full collider count at once. overlaps() holds two of the returned
    // references together, and the second call must not reallocate under the first.
    if (shapePass.size() < colliders.size()) {
        shapePass.resize(colliders.size(), 0);
        shapeCache.resize(colliders.size());
    }
    // A shape is worked out at most once per gather, however many pairs its collider is in.
    if (shapePass[size_t(slot)] != gatherPass) {
        shapeCache[size_t(slot)] = shapeOf(slot);
        shapePass[size_t(slot)] = gatherPass;
    }
    return shapeCache[size_t(slot)];
}

// The exact overlap test of a trigger pair, skipped while neither collider has moved or
// changed since the pair was last tested.
bool PhysicsWorld::Impl::overlaps(int c0, int c1, OverlapMemo& m) {
    const ColliderSlot& s0 = colliders[size_t(c0)];
    const ColliderSlot& s1 = colliders[size_t(c1)];
    const unsigned v0 = s0.transform->version(), v1 = s1.transform->version();
    if (!m.tested || m.version0 != v0 || m.version1 != v1 || m.stamp0 != s0.shapeStamp ||
        m.stamp1 != s1.shapeStamp) {
        m.tested = true;
        m.version0 = v0;
        m.version1 = v1;
        m.stamp0 = s0.shapeStamp;
        m.stamp1 = s1.shapeStamp;
        m.overlap = ShapeOverlap::Overlap(cachedShape(c0), cachedShape(c1), kTriggerDepth);
    }
    return m.overlap;
}

void PhysicsWorld::Impl::gather() {
    trigCurr.clear();
    solidCurr.clear();
    if (++gatherPass == 0) ++gatherPass;  // 0 marks a shape never worked out
    // Trigger pairs: the broadphase's candidates, tested on the shapes where they stand now.
    for (const TriggerCandidate& t : triggerCandidates) {
        // s0 and s1 are the storage c0 and c1 point at when an object stands for one collider.
        int n0 = 0, n1 = 0, s0 = -1, s1 = -1;
        const int* c0 = collidersOf(t.o0, n0, s0);
        const int* c1 = collidersOf(t.o1, n1, s1);
        std::vector<OverlapMemo>& memos = t.memo->overlaps;
        // One memo per collider pair, row by row: with n0 = 2 and n1 = 3, the pair i = 1, j = 2
        // uses memo 1 * 3 + 2 = 5. An unchanged size keeps the answers of earlier steps.
        memos.resize(size_t(n0) * size_t(n1));
        for (int i = 0; i < n0; ++i)
            for (int j = 0; j < n1; ++j)
                if (overlaps(c0[i], c1[j], memos[size_t(i) * size_t(n1) + size_t(j)]))
                    addPair(trigCurr, c0[i], c1[j], btVector3(0, 0, 0));
    }
    // The near callback only appends, so the list is emptied here; its raw pointers are good only
    // while Bullet keeps the pair.
    triggerCandidates.clear();
    // Solid pairs: Bullet's contact points.
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        // A manifold can exist without points, when the bounds overlap but the shapes do not
        // touch.
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (!o0->hasContactResponse() || !o1->hasContactResponse()) continue;
        // Called both ways round, since either body may be the one that wakes the other or keeps
        // it from resting.
        touched(*o0, *o1);
        touched(*o1, *o0);
        const bool several = isCompound(o0) || isCompound(o1);
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            const int c0 = colliderOf(o0, pt.m_index0), c1 = colliderOf(o1, pt.m_index1);
            if (c0 < 0 || c1 < 0) continue;
            addPair(solidCurr, c0, c1, pt.getPositionWorldOnB());
            // Without a compound every point names the same two colliders, so the first is enough.
            // With one, each point is added and sortUnique() drops the repeats.
            if (!several) break;
        }
    }
    sortUnique(trigCurr);
    sortUnique(solidCurr);
}

// Walks both sorted lists side by side. Keys {3, 5} before and {5, 8} now give Exit 3, Stay 5
// (triggers only) and Enter 8. An Exit carries the old pair, so its point is from the last step.
void PhysicsWorld::Impl::diff(std::vector<Pair>& prev, std::vector<Pair>& curr, bool trigger) {
    size_t i = 0, j = 0;
    while (i < prev.size() || j < curr.size()) {
        if (j == curr.size() || (i < prev.size() && prev[i].key < curr[j].key)) {
            events.push_back({EventKind::Exit, trigger, prev[i++]});
        } else if (i == prev.size() || curr[j].key < prev[i].key) {
            events.push_back({EventKind::Enter, trigger, curr[j++]});
        } else {
            if (trigger) events.push_back({EventKind::Stay, trigger, curr[j]});
            ++i;
            ++j;
        }
    }
    // The current list becomes the next step's previous one; gather() clears the other and reuses
    // its memory.
    prev.swap(curr);
}

// The objects told about a collider's contacts: its own, and its body's when that differs.
void PhysicsWorld::Impl::targetsOf(int slot, GameObject* out[2]) const {
    const ColliderSlot& s = colliders[size_t(slot)];
    out[0] = s.collider->gameObject();
    out[1] = nullptr;
    if (s.body >= 0) {
        GameObject* owner = bodies[size_t(s.body)].rb->gameObject();
        if (owner != out[0]) out[1] = owner;
    }
}

template <class Ok, class Call>
void PhysicsWorld::Impl::callComponents(GameObject* go, bool stay, const Ok& ok, const Call& call) {
    // A copy of the list: handlers may add or remove components. Most components do nothing
    // with a stay, which comes at every step.
    const size_t start = scratch.size();
    for (const auto& c : go->components())
        if (!stay || PhysicsWorld::wantsTriggerStay(*c)) scratch.push_back(c.get());
    const size_t end = scratch.size();
    // Goes by index and stops at the end noted above: scratch is shared, and a nested call would
    // append past `end`, perhaps moving the storage, and shrink it back.
    for (size_t k = start; k < end; ++k) {
        // Breaks instead of returning, so that scratch still shrinks back to where it started.
        if (!ok()) break;
        Component* c = scratch[k];
        if (c->isActiveAndEnabled()) call(*c);
    }
    scratch.resize(start);
}

void PhysicsWorld::Impl::dispatchTrigger(const Event& e) {
    // The high half of the key is a's serial and the low half b's. They go with the slots into
    // live(), since a slot alone may by now belong to another collider.
    const uint32_t sa = uint32_t(e.pair.key >> 32), sb = uint32_t(e.pair.key);
    const int a = e.pair.a, b = e.pair.b;
    // Handlers may switch the colliders over or destroy them: check before every call.
    auto ok = [&] {
        // One trigger of the two is enough. If a handler turns both into solids, the pair's
        // remaining calls are dropped, an Exit included.
        return live(a, sa) && live(b, sb) &&
               (colliders[size_t(a)].collider->isTrigger() ||
                colliders[size_t(b)].collider->isTrigger());
    };
    for (int side = 0; side < 2; ++side) {
        const int self = side == 0 ? a : b, other = side == 0 ? b : a;
        // The first side's handlers may have ended the pair, and targetsOf() reads the collider
        // without checking it.
        if (!ok()) return;
        GameObject* targets[2];
        targetsOf(self, targets);
        for (GameObject* go : targets) {
            if (!go) continue;
            callComponents(go, e.kind == EventKind::Stay, ok, [&](Component& c) {
                Collider& oc = *colliders[size_t(other)].collider;
                switch (e.kind) {
                    case EventKind::Enter:
                        c.OnTriggerEnter(oc);
                        break;
                    case EventKind::Stay:
                        c.OnTriggerStay(oc);
                        break;
                    case EventKind::Exit:
                        c.OnTriggerExit(oc);
                        break;
                }
            });
        }
    }
}

// Works as dispatchTrigger() does, but both colliders must still be solid, and each side gets a
// Collision described from its own point of view.
void PhysicsWorld::Impl::dispatchSolid(const Event& e) {
    const uint32_t sa = uint32_t(e.pair.key >> 32), sb = uint32_t(e.pair.key);
    const int a = e.pair.a, b = e.pair.b;
    auto ok = [&] {
        return live(a, sa) && live(b, sb) && !colliders[size_t(a)].collider->isTrigger() &&
               !colliders[size_t(b)].collider->isTrigger();
    };
    for (int side = 0; side < 2; ++side) {
        const int self = side == 0 ? a : b, other = side == 0 ? b : a;
        if (!ok()) return;
        Collision col;
        col.collider = colliders[size_t(other)].collider;
        col.gameObject = col.collider->gameObject();
        const int ob = colliders[size_t(other)].body;
        col.rigidbody = ob >= 0 ? bodies[size_t(ob)].rb : nullptr;
        col.point = vec(e.pair.point);
        // The other's velocity as seen from this side, so its sign flips between the two: a body
        // falling at (0, -5, 0) onto a static floor gets (0, 5, 0), the floor (0, -5, 0).
        col.relativeVelocity = velocityOf(other) - velocityOf(self);
        GameObject* targets[2];
        targetsOf(self, targets);
        for (GameObject* go : targets) {
            if (!go) continue;
            callComponents(go, false, ok, [&](Component& c) {
                // diff() makes no Stay for solid pairs, so anything but an Enter is an Exit.
                if (e.kind == EventKind::Enter)
                    c.OnCollisionEnter(col);
                else
                    c.OnCollisionExit(col);
            });
        }
    }
}

}  // namespace engine
