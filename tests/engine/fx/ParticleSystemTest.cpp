#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Scene.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/math/Random.h"
#include "support/Frames.h"

using namespace engine;

namespace {

// A scene built after seeding the run with `seed`, holding two bursting systems; every
// particle's position, velocity and colour after a few frames, in order.
std::vector<float> particlesOfARun(uint32_t seed) {
    Random::InitState(seed);
    Scene scene;
    std::vector<float> out;
    std::vector<ParticleSystem*> systems;
    for (const char* name : {"confetti", "splash"}) {
        auto* ps = scene.CreateGameObject(name)->AddComponent<ParticleSystem>();
        ps->shape = ParticleSystem::Shape::Sphere;
        ps->colors = {Color{1, 0, 0, 1}, Color{0, 1, 0, 1}, Color{0, 0, 1, 1}};
        ps->Emit(30);
        systems.push_back(ps);
    }
    testing_support::StepFrames(scene, 5);
    for (ParticleSystem* ps : systems)
        for (const Particle& p : ps->particles())
            out.insert(out.end(), {p.position.x, p.position.y, p.position.z, p.velocity.x,
                                   p.velocity.y, p.velocity.z, p.color.r, p.color.g, p.color.b});
    return out;
}

}  // namespace

// The particles follow the run's seed: the same scene built twice in one process gives the same
// particles, another seed other ones.
TEST(ParticleSystem, TheRunsSeedDecidesTheParticles) {
    const std::vector<float> first = particlesOfARun(7);
    ASSERT_EQ(first.size(), 2u * 30u * 9u);
    EXPECT_EQ(particlesOfARun(7), first);
    EXPECT_NE(particlesOfARun(8), first);
}

// Two systems of one scene draw streams of their own.
TEST(ParticleSystem, TwoSystemsOfOneSceneEmitDifferentParticles) {
    const std::vector<float> all = particlesOfARun(7);
    const size_t half = all.size() / 2;
    EXPECT_NE(std::vector<float>(all.begin(), all.begin() + half),
              std::vector<float>(all.begin() + half, all.end()));
}

// Particles never draw from the shared generator, whose sequence the game's own choices (the
// balls' colours) follow.
TEST(ParticleSystem, ParticlesLeaveTheSharedSequenceAlone) {
    Random::InitState(3);
    const uint32_t untouched = Random::NextUInt();
    particlesOfARun(3);
    EXPECT_EQ(Random::NextUInt(), untouched);
}
