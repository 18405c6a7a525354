/*
 * Turns a scene into the flat draw list the renderer works from. Gather empties the list, reads
 * the camera, then visits the objects under each root: addMesh sends stick figures to the rig,
 * water to its own list and the other kinds to per-batch casters or receivers, and live particles
 * become quads. The figures' headings are the one state kept between calls. Gather and Observe
 * both advance them through turnFigure and then close the frame with EndFrame, so a frame should
 * run one of the two, not both.
 */
#include "render/SceneGatherer.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/fx/ParticleSystem.h"
#include "render/StickFigureRig.h"

namespace render {

using engine::GameObject;
using engine::MeshKind;
using engine::Vector3;

namespace {

// Light grey, the colour colorOf gives a mesh renderer that has no material.
const engine::Color kMissingMaterial = engine::Color::Hex(0xc8c8c8);

// Bounds of a mesh in its own space. Centre and half extents let worldBox carry it through a
// matrix without visiting eight corners.
struct LocalBox {
    Vector3 centre, half;
};

// Cubes and bricks stand on their origin, from y 0 to 1; the other kinds are centred on it, and
// planes have no thickness. These boxes have to agree with the mesh shapes, because the caster
// bounds and the land rectangles are built from them.
LocalBox localBox(MeshKind kind) {
    switch (kind) {
        case MeshKind::Cube:
        case MeshKind::Brick:
            return {{0, 0.5f, 0}, {0.5f, 0.5f, 0.5f}};
        case MeshKind::Capsule:
            return {{0, 0, 0}, {0.5f, 1.0f, 0.5f}};
        case MeshKind::Plane:
        case MeshKind::Water:
            return {{0, 0, 0}, {0.5f, 0.0f, 0.5f}};
        default:
            return {{0, 0, 0}, {0.5f, 0.5f, 0.5f}};
    }
}

/// World box of a mesh placed by `m`.
void worldBox(const Mat4& m, const LocalBox& b, Vector3& lo, Vector3& hi) {
    const Vector3 c = m.TransformPoint(b.centre);
    // Each world half extent sums the local ones, weighted by the absolute matrix entries of that
    // row. A unit cube turned 45 degrees about y gets 0.707 * 0.5 + 0.707 * 0.5 = 0.707 in x,
    // which just encloses its corners.
    Vector3 e;
    for (int row = 0; row < 3; ++row)
        e[row] = std::fabs(m.at(row, 0)) * b.half.x + std::fabs(m.at(row, 1)) * b.half.y +
                 std::fabs(m.at(row, 2)) * b.half.z;
    lo = c - e;
    hi = c + e;
}

// Cubes and kinds without a case share the box batch. Water and stick figures do not get this far,
// since addMesh branches off before addInstance.
Batch batchOf(MeshKind mesh) {
    switch (mesh) {
        case MeshKind::Brick:
            return Batch::Brick;
        case MeshKind::Sphere:
            return Batch::Sphere;
        case MeshKind::Capsule:
            return Batch::Capsule;
        case MeshKind::Cylinder:
            return Batch::Cylinder;
        case MeshKind::Plane:
            return Batch::Plane;
        default:
            return Batch::Box;
    }
}

void fill(InstanceData& d, const Mat4& m, const engine::Color& c, float gloss) {
    std::copy(m.m, m.m + 16, d.model);
    d.color[0] = c.r;
    d.color[1] = c.g;
    d.color[2] = c.b;
    d.color[3] = c.a;
    // The lit shader reads these four as iParams: the factor for the aAux lift, gloss, the ground
    // mark and the strength of the edge lines. The last two start at zero and addInstance raises
    // them where needed.
    d.params[0] = 0.5f;
    d.params[1] = gloss;
    d.params[2] = 0.0f;
    d.params[3] = 0.0f;
}

// Without an animator or a current state the figure stands idle at time 0. During a cross-fade
// both states are posed at their own times and then blended.
StickFigurePose poseOf(const engine::Animator* animator) {
    if (!animator || animator->currentState().empty())
        return PoseForState(StickFigureStates::kIdle, 0.0f, 1.0f);
    auto lengthOf = [&](const std::string& name) {
        for (const auto& s : animator->states)
            if (s.name == name) return s.length;
        // A state name missing from the list gets length 1, so PoseForState still receives a
        // non-zero length.
        return 1.0f;
    };
    const std::string& cur = animator->currentState();
    StickFigurePose pose = PoseForState(cur, animator->currentTime(), lengthOf(cur));
    const float w = animator->blendWeight();
    if (w < 1.0f && !animator->previousState().empty()) {
        const std::string& prev = animator->previousState();
        const StickFigurePose from = PoseForState(prev, animator->previousTime(), lengthOf(prev));
        // The weight is eased so the blend starts and ends gently: 0.25 becomes 0.0625 * 2.5 =
        // 0.156, while 0.5 stays 0.5.
        pose = StickFigurePose::Lerp(from, pose, w * w * (3.0f - 2.0f * w));
    }
    return pose;
}

engine::Color colorOf(const engine::MeshRenderer& mr) {
    return mr.material ? mr.material->color : kMissingMaterial;
}

/// The main camera, when it is there and enabled.
void gatherCamera(const engine::Scene& scene, DrawList::Camera& out) {
    const GameObject* cameraObject = scene.FindWithTag("MainCamera");
    const engine::Camera* camera =
        cameraObject ? cameraObject->GetComponent<engine::Camera>() : nullptr;
    // With no enabled camera nothing is written here, so `found` stays as Clear left it.
    if (camera && camera->enabled()) {
        out.found = true;
        out.position = cameraObject->transform().position();
        out.rotation = cameraObject->transform().rotation();
        out.fieldOfView = camera->fieldOfView;
        out.nearClip = camera->nearClipPlane;
        out.farClip = camera->farClipPlane;
        out.top = camera->backgroundTop;
        out.bottom = camera->backgroundBottom;
    }
}

// Water keeps a matrix and colour per surface because its shader takes them as uniforms, not as
// instance attributes.
void addWater(const Mat4& m, const engine::Color& color, DrawList& out) {
    DrawList::Water w{};
    std::copy(m.m, m.m + 16, w.model);
    w.color[0] = color.r;
    w.color[1] = color.g;
    w.color[2] = color.b;
    w.color[3] = color.a;
    out.water.push_back(w);
}

/// One instance of a lit mesh, a shadow caster or not.
void addInstance(const engine::MeshRenderer& mr, const Mat4& m, DrawList& out) {
    Vector3 lo, hi;
    worldBox(m, localBox(mr.mesh), lo, hi);
    InstanceData d;
    fill(d, m, colorOf(mr), mr.material ? mr.material->gloss : 0.3f);
    // The ground is marked: the contact darkening of upright faces is for what stands on the
    // floor, not for the floor itself. It is the land the shore follows, too; what stands on it
    // is not, so moving bricks never make the shore be measured again.
    if (mr.ground) {
        d.params[2] = 1.0f;
        // Stored as min x, min z, max x, max z. Ground turned about y therefore counts with the
        // larger, axis-aligned rectangle around it.
        out.land.push_back({lo.x, lo.z, hi.x, hi.z});
    }
    const size_t batch = static_cast<size_t>(batchOf(mr.mesh));
    // Bricks are outlined along their edges, so that every layer of a tower reads on its own.
    if (batch == static_cast<size_t>(Batch::Brick)) d.params[3] = 1.0f;
    if (mr.castShadows) {
        out.casters[batch].push_back(d);
        // Only casters widen these bounds, so a large receiver does not stretch them. The minimum
        // has to start high and the maximum low for the first caster to set both.
        for (int a = 0; a < 3; ++a) {
            out.castersMin[a] = std::min(out.castersMin[a], lo[a]);
            out.castersMax[a] = std::max(out.castersMax[a], hi[a]);
        }
    } else {
        out.receivers[batch].push_back(d);
    }
}

/// Every live particle of the system as a camera-facing quad.
void addParticles(const engine::ParticleSystem& ps, DrawList& out) {
    const bool paper = ps.renderMode == engine::ParticleSystem::RenderMode::Paper;
    for (const engine::Particle& p : ps.particles()) {
        // A lifetime of zero or less counts as already over, which also avoids dividing by zero.
        const float life = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
        const float size = ps.sizeOverLifetime ? p.size * (1.0f - life) : p.size;
        if (size <= 0.0f) continue;
        // Opacity holds until the last quarter of the life, then falls in a straight line: at life
        // 0.9 it is 0.1 * 4 = 0.4.
        const float fade = std::min(1.0f, (1.0f - life) * 4.0f);
        DrawList::Particle q{};
        q.positionSize[0] = p.position.x;
        q.positionSize[1] = p.position.y;
        q.positionSize[2] = p.position.z;
        q.positionSize[3] = size;
        q.color[0] = p.color.r;
        q.color[1] = p.color.g;
        q.color[2] = p.color.b;
        q.color[3] = p.color.a * fade;
        q.params[0] = p.spin * p.age;
        q.params[1] = paper ? 1.0f : 0.0f;
        // Tumbling angle of a paper strip. It runs 1.7 times as fast as the roll, and the lifetime
        // term shifts it, so strips with different lifetimes turn out of step.
        q.params[2] = p.spin * p.age * 1.7f + p.lifetime * 13.0f;
        out.particles.push_back(q);
    }
}

}  // namespace

void SceneGatherer::Gather(const engine::Scene& scene, float deltaSeconds, DrawList& out) {
    // Must come first: the steps below append to the list or widen its bounds.
    out.Clear();
    gatherCamera(scene, out.camera);
    auto visitObject = [&](const GameObject& go) {
        // An object may carry several mesh renderers and each is listed, but just one particle
        // system per object is asked for.
        for (const engine::MeshRenderer* mr : go.GetComponents<engine::MeshRenderer>())
            if (mr->enabled()) addMesh(go, *mr, deltaSeconds, out);
        if (const engine::ParticleSystem* ps = go.GetComponent<engine::ParticleSystem>();
            ps && ps->enabled())
            addParticles(*ps, out);
        return true;
    };
    for (const GameObject* root : scene.roots()) root->visit(false, visitObject);
    headings_.EndFrame();
}

void SceneGatherer::addMesh(const GameObject& go, const engine::MeshRenderer& mr,
                            float deltaSeconds, DrawList& out) {
    // Counted before the kinds part ways, so a figure adds one here however many parts the rig
    // appends.
    ++out.meshRenderers;
    if (mr.mesh == MeshKind::StickFigure) {
        addFigure(go, mr, deltaSeconds, out);
        return;
    }
    const engine::Transform& t = go.transform();
    // The renderer's offset and scale apply inside the object's own frame. An unrotated object at
    // x 2 with scale 2 puts an offset of x 1 at 2 + 2 * 1 = 4.
    const Mat4 m =
        Mat4::TRS(t.position(), t.rotation(), t.lossyScale()) * Mat4::TRS(mr.offset, {}, mr.scale);
    if (mr.mesh == MeshKind::Water)
        addWater(m, colorOf(mr), out);
    else
        addInstance(mr, m, out);
}

void SceneGatherer::Observe(const engine::Scene& scene, float deltaSeconds) {
    auto visitObject = [&](const GameObject& go) {
        for (const engine::MeshRenderer* mr : go.GetComponents<engine::MeshRenderer>())
            if (mr->enabled() && mr->mesh == MeshKind::StickFigure) {
                const engine::Animator* animator = nullptr;
                Mat4 placed;
                // Called for its effect on the headings; the returned heading, animator and
                // placement are dropped.
                turnFigure(go, *mr, deltaSeconds, animator, placed);
            }
        return true;
    };
    for (const GameObject* root : scene.roots()) root->visit(false, visitObject);
    headings_.EndFrame();
}

float SceneGatherer::turnFigure(const GameObject& go, const engine::MeshRenderer& mr,
                                float deltaSeconds, const engine::Animator*& animator,
                                Mat4& placed) {
    // An animator found through the parents wins over one found among the children.
    animator = go.GetComponentInParent<engine::Animator>();
    if (!animator) animator = go.GetComponentInChildren<engine::Animator>();
    // A figure without an animator is treated like one on a skateboard.
    const bool riding = !animator || animator->currentState() == StickFigureStates::kSkateboarding;
    // The figure stands where its renderer's offset puts it inside the object, and turns there
    // about its own feet.
    const engine::Transform& t = go.transform();
    placed = Mat4::TRS(t.position(), t.rotation(), t.lossyScale());
    return headings_.Heading(go, placed.TransformPoint(mr.offset), riding, deltaSeconds);
}

void SceneGatherer::addFigure(const GameObject& go, const engine::MeshRenderer& mr,
                              float deltaSeconds, DrawList& out) {
    ++out.stickFigures;
    const engine::Animator* animator = nullptr;
    Mat4 placed;
    const float heading = turnFigure(go, mr, deltaSeconds, animator, placed);
    // The heading is in radians and AngleAxis takes degrees: 1.5708 * 57.29578 = 90.
    const engine::Quaternion turn = engine::Quaternion::AngleAxis(heading * 57.2957795f, {0, 1, 0});
    // The turn sits between offset and scale, so the figure spins about its offset point and not
    // about the object's origin.
    const Mat4 m = placed * Mat4::TRS(mr.offset, turn, mr.scale);
    StickFigureRig::Append(poseOf(animator), m, colorOf(mr), mr.castShadows, out);
}

}  // namespace render
