#include "render/SceneGatherer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/fx/ParticleSystem.h"
#include "render/StickFigurePose.h"
#include "support/Frames.h"

namespace {

using engine::GameObject;
using engine::MeshKind;
using engine::Vector3;
using render::Batch;
using render::DrawList;
using render::SceneGatherer;
using testing_support::StepFrames;

size_t idx(Batch b) {
    return static_cast<size_t>(b);
}

engine::MeshRenderer* addMesh(GameObject* go, MeshKind kind, unsigned rgb = 0xff0000) {
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->mesh = kind;
    r->material = std::make_shared<engine::Material>("M", engine::Color::Hex(rgb));
    return r;
}

Vector3 translation(const render::InstanceData& d) {
    return {d.model[12], d.model[13], d.model[14]};
}

GameObject* addCamera(engine::Scene& scene) {
    GameObject* cam = scene.CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition({10, 45, 10});
    cam->transform().SetRotation(engine::Quaternion::Euler(90, 0, 0));
    cam->AddComponent<engine::Camera>()->fieldOfView = 33.0f;
    return cam;
}

GameObject* addFigure(engine::Scene& scene, const Vector3& at) {
    GameObject* c = scene.CreateGameObject("Stickman");
    c->transform().SetPosition(at);
    addMesh(c, MeshKind::StickFigure, 0x2d3142);
    auto* a = c->AddComponent<engine::Animator>();
    using S = render::StickFigureStates;
    a->AddState(S::kIdle, 2.0f, true);
    a->AddState(S::kSkateboarding, 0.6f, false);
    a->AddState(S::kStumbling, 0.5f, false);
    a->AddState(S::kDeath, 1.2f, false);
    a->AddState(S::kVictoryDance, 1.0f, true);
    a->Play(S::kIdle);
    return c;
}

TEST(SceneGatherer, ListsWhatIsShownOncePerBatchAndLeavesTheRestOut) {
    engine::Scene scene;
    addCamera(scene);
    GameObject* tile = scene.CreateGameObject("Floor");
    tile->transform().SetPosition({3, -1, 4});
    addMesh(tile, MeshKind::Cube, 0x00ff00)->ground = true;
    GameObject* rock = scene.CreateGameObject("Obstacle");
    rock->transform().SetPosition({5, 0, 4});
    auto* rockMesh = addMesh(rock, MeshKind::Cube);
    rockMesh->scale = {0.9f, 0.8f, 0.9f};
    rockMesh->offset = {0, 0.1f, 0};
    GameObject* brick = scene.CreateGameObject("TowerBrick");
    brick->transform().SetLocalScale({1, 0.5f, 1});
    addMesh(brick, MeshKind::Brick);
    // A brick falling into the sea, where the floor tiles stand: still no ground.
    GameObject* falling = scene.CreateGameObject("FallingBrick");
    falling->transform().SetPosition({8, -0.8f, 4});
    falling->transform().SetLocalScale({1, 0.5f, 1});
    addMesh(falling, MeshKind::Brick);
    GameObject* ball = scene.CreateGameObject("Ball");
    addMesh(ball, MeshKind::Sphere)->castShadows = false;
    addMesh(scene.CreateGameObject("Capsule"), MeshKind::Capsule);
    addMesh(scene.CreateGameObject("Cylinder"), MeshKind::Cylinder);
    addMesh(scene.CreateGameObject("Plane"), MeshKind::Plane);
    addMesh(scene.CreateGameObject("Sea"), MeshKind::Water, 0x3aa7d9)->castShadows = false;
    // Left out: an inactive object, a disabled renderer, an invisible collider.
    GameObject* hidden = scene.CreateGameObject("Hidden");
    addMesh(hidden, MeshKind::Cube);
    hidden->SetActive(false);
    GameObject* parent = scene.CreateGameObject("HiddenParent");
    addMesh(scene.CreateGameObject("Child", &parent->transform()), MeshKind::Sphere);
    parent->SetActive(false);
    addMesh(scene.CreateGameObject("Off"), MeshKind::Brick)->SetEnabled(false);
    scene.CreateGameObject("LoseVolume");

    SceneGatherer gatherer;
    DrawList list;
    gatherer.Gather(scene, 1.0f / 60.0f, list);

    ASSERT_TRUE(list.camera.found);
    EXPECT_FLOAT_EQ(list.camera.fieldOfView, 33.0f);
    EXPECT_EQ(list.camera.position, (Vector3{10, 45, 10}));
    EXPECT_EQ(list.casters[idx(Batch::Box)].size(), 2u);
    EXPECT_EQ(list.casters[idx(Batch::Brick)].size(), 2u);
    EXPECT_EQ(list.instanceCount(Batch::Sphere), 1u);
    EXPECT_EQ(list.receivers[idx(Batch::Sphere)].size(), 1u);
    EXPECT_EQ(list.instanceCount(Batch::Capsule), 1u);
    EXPECT_EQ(list.instanceCount(Batch::Cylinder), 1u);
    EXPECT_EQ(list.instanceCount(Batch::Plane), 1u);
    ASSERT_EQ(list.water.size(), 1u);
    EXPECT_FLOAT_EQ(list.water[0].color[2], engine::Color::Hex(0x3aa7d9).b);
    EXPECT_EQ(list.meshRenderers, 9u);

    // The ground (the floor tile) is marked for the cell checker and counts as land; the
    // obstacle standing on the floor and the brick falling past the tile's height are neither.
    const auto& boxes = list.casters[idx(Batch::Box)];
    EXPECT_EQ(boxes[0].params[2], 1.0f);
    EXPECT_EQ(boxes[0].color[1], 1.0f);
    EXPECT_EQ(boxes[1].params[2], 0.0f);
    EXPECT_EQ(list.casters[idx(Batch::Brick)][1].params[2], 0.0f);
    ASSERT_EQ(list.land.size(), 1u);
    EXPECT_FLOAT_EQ(list.land[0].minX, 2.5f);
    EXPECT_FLOAT_EQ(list.land[0].maxZ, 4.5f);
    // The mesh's own offset and scale sit inside the object's placement.
    EXPECT_EQ(translation(boxes[1]), (Vector3{5, 0.1f, 4}));
    EXPECT_FLOAT_EQ(boxes[1].model[5], 0.8f);
    // The brick's half height comes from its transform.
    EXPECT_FLOAT_EQ(list.casters[idx(Batch::Brick)][0].model[5], 0.5f);
    // Casters are boxed for the shadow map: the tile's bottom to the capsule's top (2 high
    // about its centre).
    EXPECT_FLOAT_EQ(list.castersMin.y, -1.0f);
    EXPECT_FLOAT_EQ(list.castersMax.y, 1.0f);
}

TEST(SceneGatherer, WithoutAMainCameraThereIsNoView) {
    engine::Scene scene;
    addMesh(scene.CreateGameObject("Ball"), MeshKind::Sphere);
    GameObject* cam = scene.CreateGameObject("Untagged camera");
    cam->AddComponent<engine::Camera>();
    SceneGatherer gatherer;
    DrawList list;
    gatherer.Gather(scene, 0.0f, list);
    EXPECT_FALSE(list.camera.found);
    EXPECT_EQ(list.instanceCount(Batch::Sphere), 1u);
}

// The head is the figure's first sphere.
Vector3 headOf(SceneGatherer& g, engine::Scene& scene) {
    DrawList list;
    g.Gather(scene, 1.0f / 60.0f, list);
    EXPECT_EQ(list.stickFigures, 1u);
    const auto& spheres = list.casters[idx(Batch::Sphere)];
    EXPECT_FALSE(spheres.empty());
    return spheres.empty() ? Vector3{} : translation(spheres[0]);
}

TEST(SceneGatherer, AStickFigureBecomesPartsThatBlendFromStateToState) {
    engine::Scene scene;
    addCamera(scene);
    GameObject* figure = addFigure(scene, {10, 5, 10});
    SceneGatherer gatherer;
    StepFrames(scene, 30);
    DrawList list;
    gatherer.Gather(scene, 1.0f / 60.0f, list);
    // Torso, two arms and two legs of two capsules each; head and cap; the cap's brim.
    EXPECT_EQ(list.casters[idx(Batch::Capsule)].size(), 9u);
    EXPECT_EQ(list.casters[idx(Batch::Sphere)].size(), 2u);
    EXPECT_EQ(list.casters[idx(Batch::Cylinder)].size(), 1u);
    EXPECT_EQ(list.casters[idx(Batch::Box)].size(), 0u);  // no board while standing

    // Every change of state blends: no part jumps between two frames...
    using S = render::StickFigureStates;
    for (const char* state : {S::kDeath, S::kVictoryDance, S::kSkateboarding, S::kIdle}) {
        const Vector3 before = headOf(gatherer, scene);
        figure->GetComponent<engine::Animator>()->Play(state);
        StepFrames(scene, 1);
        const Vector3 after = headOf(gatherer, scene);
        EXPECT_LT(Vector3::Distance(before, after), 0.12f) << "into " << state;
        StepFrames(scene, 40);
    }
    // ...and the new state does take over.
    figure->GetComponent<engine::Animator>()->Play(S::kDeath);
    StepFrames(scene, 120);
    EXPECT_LT(headOf(gatherer, scene).y, 5.5f);

    // Skateboarding brings the board: deck, grip and four wheels.
    figure->GetComponent<engine::Animator>()->Play(S::kSkateboarding);
    StepFrames(scene, 30);
    gatherer.Gather(scene, 1.0f / 60.0f, list);
    EXPECT_EQ(list.casters[idx(Batch::Box)].size(), 2u);
    EXPECT_EQ(list.casters[idx(Batch::Cylinder)].size(), 5u);
}

TEST(SceneGatherer, AFigureTurnsToFaceTheWayItSlidesButNotWhenItsTowerSettles) {
    engine::Scene scene;
    addCamera(scene);
    GameObject* figure = addFigure(scene, {10, 0, 10});
    auto* animator = figure->GetComponent<engine::Animator>();
    SceneGatherer gatherer;
    DrawList list;
    gatherer.Gather(scene, 1.0f / 60.0f, list);
    // Sliding east on the board...
    animator->Play(render::StickFigureStates::kSkateboarding);
    for (int i = 1; i <= 30; ++i) {
        figure->transform().SetPosition({10.0f + 0.2f * static_cast<float>(i), 0, 10});
        gatherer.Gather(scene, 1.0f / 60.0f, list);
    }
    // ...then the stumble of the arrival while the tower swings back a little (westwards).
    animator->Play(render::StickFigureStates::kStumbling);
    animator->blendTime = 0.0f;
    for (int i = 1; i <= 6; ++i) {
        figure->transform().SetPosition({16.0f - 0.03f * static_cast<float>(i), 0, 10});
        scene.Frame(1.0 / 60.0);
        gatherer.Gather(scene, 1.0f / 60.0f, list);
    }
    // Still facing east: the stumble throws the head forward, that is to +x.
    const Vector3 head = headOf(gatherer, scene);
    const Vector3 at = figure->transform().position();
    EXPECT_GT(head.x - at.x, 0.15f);
    EXPECT_GT(head.x - at.x, 2.0f * std::fabs(head.z - at.z));
}

// A picture drawn only at the end of a run: the frames before it are observed, not gathered,
// and the figure faces its slide all the same; observing makes no draw list.
TEST(SceneGatherer, FramesObservedWithoutDrawingStillTurnTheFigure) {
    Vector3 heads[2];
    for (const bool drawEveryFrame : {true, false}) {
        engine::Scene scene;
        addCamera(scene);
        GameObject* figure = addFigure(scene, {10, 0, 10});
        figure->GetComponent<engine::Animator>()->Play(render::StickFigureStates::kSkateboarding);
        SceneGatherer gatherer;
        DrawList list;
        for (int i = 1; i <= 30; ++i) {
            figure->transform().SetPosition({10, 0, 10.0f + 0.2f * static_cast<float>(i)});
            if (drawEveryFrame) {
                gatherer.Gather(scene, 1.0f / 60.0f, list);
            } else {
                gatherer.Observe(scene, 1.0f / 60.0f);
                EXPECT_EQ(list.meshRenderers, 0u) << "nothing gathered";
            }
        }
        heads[drawEveryFrame ? 0 : 1] = headOf(gatherer, scene) - figure->transform().position();
    }
    EXPECT_GT(heads[1].z, 2.0f * std::fabs(heads[1].x)) << "facing +z, where it slid";
    EXPECT_NEAR(heads[0].x, heads[1].x, 1e-5f);
    EXPECT_NEAR(heads[0].z, heads[1].z, 1e-5f);
}

// The render mode decides, not where the system hangs: paper away from the camera, and a soft
// system under it.
TEST(SceneGatherer, PaperParticlesAreDrawnAsPaperAndTheRestSoft) {
    engine::Scene scene;
    GameObject* cam = addCamera(scene);
    auto setUp = [](engine::ParticleSystem* ps) {
        ps->bursts = {{0.0f, 10}};
        ps->startLifetimeMin = ps->startLifetimeMax = 1.0f;
        ps->startSizeMin = ps->startSizeMax = 0.4f;
    };
    GameObject* confetti = scene.CreateGameObject("Confetti");
    auto* paper = confetti->AddComponent<engine::ParticleSystem>();
    setUp(paper);
    paper->sizeOverLifetime = false;
    paper->renderMode = engine::ParticleSystem::RenderMode::Paper;
    GameObject* puff = scene.CreateGameObject("Puff", &cam->transform());
    setUp(puff->AddComponent<engine::ParticleSystem>());
    StepFrames(scene, 31);  // half their life

    SceneGatherer gatherer;
    DrawList list;
    gatherer.Gather(scene, 1.0f / 60.0f, list);
    ASSERT_EQ(list.particles.size(), 20u);
    int papers = 0;
    for (const DrawList::Particle& p : list.particles) {
        if (p.params[1] == 1.0f) {
            ++papers;
            EXPECT_FLOAT_EQ(p.positionSize[3], 0.4f);
        } else {
            // Shrinking over its life: about half way.
            EXPECT_NEAR(p.positionSize[3], 0.2f, 0.02f);
        }
        EXPECT_GT(p.color[3], 0.9f);  // not fading yet
    }
    EXPECT_EQ(papers, 10);
}

}  // namespace
