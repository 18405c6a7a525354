/*
 * Assembles the template objects from meshes, colliders, bodies and behaviour components, and
 * keeps one set for the scene last asked for. Templates::Get builds the whole set at once, effects
 * first, because the bricks and the falling figure store references to them. BuildWallPiece and
 * BuildCharacter keep nothing: a call makes a new object under the given parent and wires it to
 * the shared set. Materials come from the palette, so these objects share them as well.
 */
#include "game/content/Templates.h"

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/content/Palette.h"
#include "game/core/Layers.h"
#include "game/core/Tags.h"
#include "game/movement/ChooseAnimation.h"
#include "game/movement/StopBallOnObstacle.h"
#include "game/outcome/ChooseRandomColor.h"
#include "game/outcome/CloneOnCollision.h"
#include "game/outcome/WinLevel.h"
#include "game/presentation/FallingFigure.h"
#include "game/presentation/FigureLook.h"
#include "game/presentation/PopInLook.h"
#include "game/presentation/SinkLook.h"
#include "game/presentation/SplashLook.h"
#include "game/presentation/TowerLook.h"
#include "game/tower/CollectBricksToTower.h"
#include "game/tower/FollowTopBrickIfCollected.h"
#include "game/tower/TowerOfBricksManager.h"
#include "game/tower/UpdateTopPosition.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

// Returns the renderer so that the caller can adjust it further, as the ball does with its scale.
engine::MeshRenderer* addMesh(GameObject* go, engine::MeshKind kind,
                              const std::shared_ptr<engine::Material>& material) {
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->mesh = kind;
    r->material = material;
    return r;
}

engine::BoxCollider* addBox(GameObject* go, const Vector3& center, const Vector3& size,
                            bool trigger) {
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetCenter(center);
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return box;
}

// Both kinds of brick get the same two states. With a blend time of 0 a brick switches from one to
// the other at once, without mixing the poses.
void addBrickStates(GameObject* go) {
    auto* animator = go->AddComponent<engine::Animator>();
    animator->AddState("WallidleHalf", 1.0f, true);
    animator->AddState("WallMove", 0.25f, false);
    animator->blendTime = 0.0f;
}

// Its look goes under once it is down at floor height over the water.
void addSinkLook(GameObject* go, float startSpeed, const engine::Ref<GameObject>& splash) {
    // The start speed is what sets the two bricks apart: 7 for a wall brick, 0.6 for a tower
    // brick.
    auto* sink = go->AddComponent<SinkLook>();
    sink->startSpeed = startSpeed;
    sink->splash = splash;
}

// A wall brick, for the template the wall is laid with and for the pieces a level designer lays.
GameObject* makeWallBrick(engine::Scene& scene, engine::Transform* parent, const Templates& t,
                          const std::shared_ptr<engine::Material>& material) {
    // A null parent gives a free-standing template; a level's piece is made under its container.
    // The trigger box below is centred at 0.15 and 0.6 high, so it runs from y = -0.15 to y =
    // 0.45.
    GameObject* b = scene.CreateTemplate("WallBrick", parent);
    b->tag = Tags::WALL;
    b->layer = Layers::WALL_INT;
    addMesh(b, engine::MeshKind::Brick, material);
    // A low trigger: the rays at floor height pass through it, it dips into the floor tile below
    // (the win test needs a toucher there) and only the bottom tower brick reaches it.
    addBox(b, {0, 0.15f, 0}, {1, 0.6f, 1}, true);
    // Kinematic, so that gravity and collisions do not move the brick; its position is left to
    // code.
    b->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    addBrickStates(b);
    // Copies the reference held in t at this moment, so buildEffects must have filled hitEffect
    // before.
    b->AddComponent<FollowTopBrickIfCollected>()->hitPrefab = t.hitEffect;
    b->AddComponent<WinLevel>();
    // Laid over the water, it is gone 0.2 s later: it drops in at once.
    addSinkLook(b, 7.0f, t.fountain);
    return b;
}

// The effects are created rotated 90 degrees about x; the emitter sits on a child turned back,
// so that it sprays upwards.
GameObject* effect(engine::Scene& scene, const char* name) {
    // Returns the emitter, not the root, because the particle system belongs on the turned child.
    // Callers get back to the root through the emitter's parent.
    GameObject* root = scene.CreateTemplate(name);
    GameObject* emitter = scene.CreateTemplate("Emitter", &root->transform());
    emitter->transform().SetLocalRotation(engine::Quaternion::Euler(-90, 0, 0));
    return emitter;
}

engine::ParticleSystem* addParticles(GameObject* go) {
    return go->AddComponent<engine::ParticleSystem>();
}

// The particle effects: a brick laid, a brick hitting, a splash in the water.
void buildEffects(Templates& t, engine::Scene& scene) {
    {
        GameObject* e = effect(scene, "BrickPuff");
        auto* ps = addParticles(e);
        // One burst of 14 particles at time 0, the whole puff at once.
        ps->bursts = {{0.0f, 14}};
        ps->startLifetimeMin = 0.35f;
        ps->startLifetimeMax = 0.7f;
        ps->startSpeedMin = 0.6f;
        ps->startSpeedMax = 1.6f;
        ps->startSizeMin = 0.12f;
        ps->startSizeMax = 0.28f;
        ps->coneAngle = 80.0f;
        ps->radius = 0.45f;
        ps->drag = 2.5f;
        // Slightly negative gravity lets the dust drift upwards while the drag slows it.
        ps->gravityModifier = -0.05f;
        ps->colors = {Color::Hex(0xfff4e0, 0.9f), Color::Hex(0xe8dcc8, 0.85f)};
        // The template to keep is the root; the emitter alone would lack the parent that its turn
        // is measured against.
        t.layEffect = e->transform().parent()->gameObject();
    }
    {
        GameObject* e = effect(scene, "HitFlash");
        auto* ps = addParticles(e);
        ps->bursts = {{0.0f, 18}};
        ps->startLifetimeMin = 0.15f;
        ps->startLifetimeMax = 0.35f;
        ps->startSpeedMin = 2.5f;
        ps->startSpeedMax = 5.0f;
        ps->startSizeMin = 0.06f;
        ps->startSizeMax = 0.14f;
        ps->coneAngle = 70.0f;
        // The strong drag brakes the fast sparks, so the flash stays close to the point of impact.
        ps->drag = 4.0f;
        ps->colors = {Color::Hex(0xffffff), Color::Hex(0xfff3a0)};
        t.hitEffect = e->transform().parent()->gameObject();
    }
    {
        GameObject* e = effect(scene, "Fountain");
        auto* ps = addParticles(e);
        ps->bursts = {{0.0f, 40}};
        ps->startLifetimeMin = 0.6f;
        ps->startLifetimeMax = 1.0f;
        ps->startSpeedMin = 3.0f;
        ps->startSpeedMax = 6.0f;
        ps->startSizeMin = 0.1f;
        ps->startSizeMax = 0.22f;
        // A narrow cone with full gravity: the drops shoot up in a column and are pulled back
        // down.
        ps->coneAngle = 18.0f;
        ps->gravityModifier = 1.0f;
        ps->colors = {Color::Hex(0xd9f3ff, 0.9f), Color::Hex(0x8fd3f4, 0.9f)};
        // The root is needed early here, since the foam becomes its second child and SplashLook
        // sits on it.
        GameObject* root = e->transform().parent()->gameObject();
        // A ring of foam spreading over the surface.
        GameObject* ring = scene.CreateTemplate("Foam", &root->transform());
        ring->transform().SetLocalRotation(engine::Quaternion::Euler(-90, 0, 0));
        auto* foam = addParticles(ring);
        foam->bursts = {{0.0f, 26}};
        foam->startLifetimeMin = 0.5f;
        foam->startLifetimeMax = 0.8f;
        foam->startSpeedMin = 1.6f;
        foam->startSpeedMax = 2.4f;
        foam->startSizeMin = 0.18f;
        foam->startSizeMax = 0.3f;
        // Almost a right angle from the emitter's axis, so the foam runs outwards along the
        // surface instead of rising.
        foam->coneAngle = 88.0f;
        foam->drag = 3.5f;
        foam->colors = {Color::Hex(0xffffff, 0.85f), Color::Hex(0xe6f8ff, 0.8f)};
        root->AddComponent<SplashLook>();
        t.fountain = root;
    }
}

void buildTowerBrick(Templates& t, engine::Scene& scene, const Palette& palette) {
    // Unlike the wall brick, this template sets neither a tag nor a layer. Its box runs from y = 0
    // to y = 1 before scaling, so at half height it covers 0 to 0.5.
    GameObject* b = scene.CreateTemplate("TowerBrick");
    addMesh(b, engine::MeshKind::Brick, palette.towerBrick);
    // Half height once scaled; only the bottom brick reaches down to the wall bricks. A
    // trigger while the tower stands (it picks bricks up and never shoves the character
    // riding on top); the switch-over of its container makes it solid when the tower falls.
    addBox(b, {0, 0.5f, 0}, {1, 1, 1}, true);
    auto* rb = b->AddComponent<engine::Rigidbody>();
    rb->SetIsKinematic(true);
    addBrickStates(b);
    b->AddComponent<FollowTopBrickIfCollected>()->hitPrefab = t.hitEffect;
    b->AddComponent<CollectBricksToTower>();
    addSinkLook(b, 0.6f, t.fountain);
    t.towerBrick = b;
}

void buildBall(Templates& t, engine::Scene& scene, const Palette& palette) {
    GameObject* ball = scene.CreateTemplate("Ball");
    ball->tag = Tags::CLONE_BALL;
    // Needs at least one ball material in the palette, since front() on an empty list is
    // undefined. The first colour is only the starting look; ChooseRandomColor gets the full list
    // below.
    auto* mesh = addMesh(ball, engine::MeshKind::Sphere, palette.balls.front());
    mesh->scale = {0.5f, 0.5f, 0.5f};
    auto* sphere = ball->AddComponent<engine::SphereCollider>();
    // Half of the 0.5 mesh scale above; change the two together, or the ball touches things at
    // another size than it shows.
    sphere->SetRadius(0.25f);
    sphere->SetIsTrigger(true);
    auto* rb = ball->AddComponent<engine::Rigidbody>();
    rb->SetIsKinematic(true);
    rb->SetMass(0.2f);
    ball->AddComponent<CloneOnCollision>();
    ball->AddComponent<ChooseRandomColor>()->materials = palette.balls;
    // Reads the scale back from the mesh, so it must come after the scale is set; earlier it would
    // take the renderer's default.
    ball->AddComponent<PopInLook>()->restScale = mesh->scale;
    t.ball = ball;
}

// The character's animation states, on the character and on its stand-in.
engine::Animator* addFigureStates(GameObject* go) {
    // The state names are ChooseAnimation's own constants, so the animator and the component that
    // uses it cannot drift apart in spelling.
    auto* animator = go->AddComponent<engine::Animator>();
    animator->AddState(ChooseAnimation::kIdle, 2.0f, true);
    animator->AddState(ChooseAnimation::kSkateboarding, 0.6f, false);
    animator->AddState(ChooseAnimation::kStumbling, 0.5f, false);
    animator->AddState(ChooseAnimation::kDeath, 1.2f, false);
    animator->AddState(ChooseAnimation::kWin, 1.0f, true);
    // Comes after the states are added, so that the idle state exists when it is played.
    animator->Play(ChooseAnimation::kIdle);
    return animator;
}

// Has a mesh, the animation states and its own behaviour, but no collider or rigidbody, so this
// template brings nothing into the physics.
void buildFallingFigure(Templates& t, engine::Scene& scene, const Palette& palette) {
    GameObject* f = scene.CreateTemplate("FallingFigure");
    addMesh(f, engine::MeshKind::StickFigure, palette.character);
    addFigureStates(f);
    f->AddComponent<FallingFigure>()->splash = t.fountain;
    t.fallingFigure = f;
}

void buildAll(Templates& t, engine::Scene& scene) {
    const Palette& palette = Palette::Get();
    buildEffects(t, scene);  // first: the bricks refer to them
    buildTowerBrick(t, scene, palette);
    // This one wears the wallBrick material; pieces from BuildWallPiece get preLaidWall, and are
    // otherwise put together the same way.
    t.wallBrick = makeWallBrick(scene, nullptr, t, palette.wallBrick);
    buildBall(t, scene, palette);
    buildFallingFigure(t, scene, palette);
}

}  // namespace

// There is one cache, not one per scene: asking for scene A, then B, then A again builds three
// times. The returned reference is to that cache, so a later call for another scene changes what
// an earlier caller sees through it. An empty tower brick also triggers a rebuild, even for the
// same scene.
const Templates& Templates::Get(engine::Scene& scene) {
    static Templates cached;
    static engine::Scene* owner = nullptr;
    if (owner != &scene || !cached.towerBrick) {
        // Clears the whole set first, so that no reference to the previous scene's objects is left
        // in it.
        cached = Templates{};
        buildAll(cached, scene);
        owner = &scene;
    }
    return cached;
}

// Get builds the shared set if the scene has none yet, so the piece can refer to its hit effect
// and fountain.
GameObject* Templates::BuildWallPiece(engine::Scene& scene, engine::Transform* parent) {
    return makeWallBrick(scene, parent, Get(scene), Palette::Get().preLaidWall);
}

// The brick count becomes the starting brickCounter of the movement component; no bricks are
// created here.
GameObject* Templates::BuildCharacter(engine::Scene& scene, engine::Transform* parent, int bricks) {
    const Templates& t = Get(scene);
    GameObject* c = scene.CreateTemplate("Stickman", parent);
    c->tag = Tags::PLAYER;
    c->layer = Layers::PLAYER_INT;
    addMesh(c, engine::MeshKind::StickFigure, Palette::Get().character);
    engine::Animator* animator = addFigureStates(c);
    auto* capsule = c->AddComponent<engine::CapsuleCollider>();
    // Half the height, which puts the capsule's foot at the object's origin: 0.6 - 1.2 / 2 = 0.
    capsule->SetCenter({0, 0.6f, 0});
    capsule->SetRadius(0.3f);
    capsule->SetHeight(1.2f);
    auto* rb = c->AddComponent<engine::Rigidbody>();
    rb->SetIsKinematic(true);
    rb->SetMass(1.0f);

    // The movement component gets the wall brick to lay and the puff that goes with it, while the
    // tower manager below gets the tower brick. Swapping the two templates would still compile.
    auto* move = c->AddComponent<StopBallOnObstacle>();
    move->brickCounter = bricks;
    move->brickToSpawn = t.wallBrick;
    move->spawnPrefab = t.layEffect;
    // The animator on this same object, which already holds the states that ChooseAnimation names.
    c->AddComponent<ChooseAnimation>()->animator = animator;
    c->AddComponent<UpdateTopPosition>();
    auto* tower = c->AddComponent<TowerOfBricksManager>();
    tower->towerBrickToSpawn = t.towerBrick;
    c->AddComponent<TowerLook>()->layers = Palette::Get().towerLayers;
    // The figure shown in the character's place is a template of the shared set, with the same
    // animation states.
    c->AddComponent<FigureLook>()->standIn = t.fallingFigure;
    return c;
}

}  // namespace game
