/*
 * Emits and simulates particles in world space. Each Update emits the bursts that are due, then
 * the steady rate, then moves and ages every particle and removes the expired ones. Playing gates
 * only emission, so particles already alive run out their lifetime after Stop. Enabling seeds the
 * random stream before any automatic Play, and all random choices draw from that stream in a fixed
 * order.
 */
#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"

namespace engine {

// Restarts the emission clock and the burst list; living particles stay.
void ParticleSystem::Play() {
    playing_ = true;
    playTime_ = 0.0f;
    emitCarry_ = 0.0f;
    nextBurst_ = 0;
}

void ParticleSystem::Stop() {
    playing_ = false;
}

void ParticleSystem::OnEnable() {
    random_.Seed(scene()->NewStreamSeed());
    if (playOnAwake) Play();
}

// Unlike Stop, this also drops the living particles at once.
void ParticleSystem::OnDisable() {
    playing_ = false;
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) emitOne();
}

void ParticleSystem::emitOne() {
    // At the cap the request is dropped before any random number is drawn.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    const Transform& t = *transform();
    Vector3 dir;
    Vector3 offset;
    if (shape == Shape::Sphere) {
        // Uniform direction on the sphere.
        const float z = random_.Range(-1.0f, 1.0f);
        const float a = random_.Range(0.0f, 6.2831853f);
        // The clamp keeps rounding from passing a negative number to the square root.
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        dir = {r * std::cos(a), z, r * std::sin(a)};
        offset = dir * (radius * random_.value());
    } else {
        // coneAngle is in degrees, measured from the object's up axis to the cone's side. The
        // square root keeps directions from bunching at the axis: a draw of 0.25 with a 30 degree
        // cone tilts by 15.
        const float spread = coneAngle * 3.14159265f / 180.0f * std::sqrt(random_.value());
        const float a = random_.Range(0.0f, 6.2831853f);
        dir = t.rotation() * Vector3{std::sin(spread) * std::cos(a), std::cos(spread),
                                     std::sin(spread) * std::sin(a)};
        // Reuses the angle of the direction, so a particle starts on the side it leans towards.
        const float rr = radius * std::sqrt(random_.value());
        offset = t.rotation() * Vector3{rr * std::cos(a), 0.0f, rr * std::sin(a)};
    }
    Particle p;
    p.position = t.position() + offset;
    p.velocity = dir * random_.Range(startSpeedMin, startSpeedMax);
    p.lifetime = random_.Range(startLifetimeMin, startLifetimeMax);
    p.size = random_.Range(startSizeMin, startSizeMax);
    p.color = colors.empty()
                  ? Color{}
                  : colors[static_cast<size_t>(random_.Range(0, static_cast<int>(colors.size())))];
    p.spin = random_.Range(-6.0f, 6.0f);
    particles_.push_back(p);
}

void ParticleSystem::Update() {
    const float dt = Time::deltaTime();
    if (playing_) {
        playTime_ += dt;
        if (emissionEnabled_) {
            // Stops at the first burst not yet due, so bursts must be sorted by time; several can
            // fire in one frame.
            while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= playTime_)
                Emit(bursts[nextBurst_++].count);
            // The fraction carries over to later frames: rate 10 with a step of 0.25 gives 2.5, so
            // 2 are emitted and 0.5 is kept, and the next frame emits 3.
            emitCarry_ += rateOverTime * dt;
            const int n = static_cast<int>(emitCarry_);
            emitCarry_ -= static_cast<float>(n);
            Emit(n);
        }
        // Checked after emission, so bursts reached in the last frame of a cycle still fire.
        if (playTime_ >= duration) {
            if (looping) {
                playTime_ = 0.0f;
                nextBurst_ = 0;
            } else {
                playing_ = false;
            }
        }
    }
    const Vector3 g = Vector3{0, -9.81f, 0} * gravityModifier;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += g * dt;
        // Clamped so that strong drag stops a particle instead of reversing it: drag 5 with a step
        // of 0.25 would give -0.25.
        if (drag > 0.0f) p.velocity *= std::max(0.0f, 1.0f - drag * dt);
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
}

}  // namespace engine
