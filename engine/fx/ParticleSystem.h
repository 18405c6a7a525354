#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"

namespace engine {

/// One live particle.
struct Particle {
    Vector3 position;  ///< world
    Vector3 velocity;
    Color color;
    float size = 0.1f;
    float age = 0.0f;
    float lifetime = 1.0f;
    float spin = 0.0f;
};

/// A CPU particle system: emits from its object's position in a cone around its local up axis
/// (or a sphere), moves particles with gravity and drag, and keeps them in world space. Headless
/// tests can see every particle; the renderer draws them as quads.
class ParticleSystem final : public Behaviour<ParticleSystem> {
public:
    enum class Shape { Cone, Sphere };
    /// How the renderer draws the particles: soft round puffs, or paper strips that tumble and
    /// flutter as they fall (confetti).
    enum class RenderMode { Soft, Paper };
    struct Burst {
        float time = 0.0f;
        int count = 10;
    };

    // Designer settings.
    float duration = 1.0f;
    bool looping = false;
    bool playOnAwake = true;
    float startLifetimeMin = 0.5f, startLifetimeMax = 1.0f;
    float startSpeedMin = 1.0f, startSpeedMax = 3.0f;
    float startSizeMin = 0.1f, startSizeMax = 0.2f;
    std::vector<Color> colors = std::vector<Color>(1, Color{});  // white
    float gravityModifier = 0.0f;
    float drag = 0.0f;
    float rateOverTime = 0.0f;
    std::vector<Burst> bursts;
    Shape shape = Shape::Cone;
    float coneAngle = 25.0f;  ///< degrees
    float radius = 0.1f;
    /// Particles shrink to nothing over their life when true.
    bool sizeOverLifetime = true;
    int maxParticles = 500;
    RenderMode renderMode = RenderMode::Soft;

    /// Emission switch: when off no new particles are made, the live ones play out.
    bool emissionEnabled() const { return emissionEnabled_; }
    void SetEmissionEnabled(bool on) { emissionEnabled_ = on; }
    void Play();
    void Stop();
    void Clear() { particles_.clear(); }
    bool isPlaying() const { return playing_; }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }
    /// Makes `count` particles now.
    void Emit(int count);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void emitOne();
    std::vector<Particle> particles_;
    RandomStream random_;
    float playTime_ = 0.0f;
    float emitCarry_ = 0.0f;
    size_t nextBurst_ = 0;
    bool playing_ = false;
    bool emissionEnabled_ = true;
};

}  // namespace engine
