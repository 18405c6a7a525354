/*
 * Keeps one clock for the current state and one for the state before it, which Update advances
 * together so that both keep moving during a blend.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/io/Log.h"
#include "engine/time/Time.h"

namespace engine {

void Animator::AddState(std::string name, float length, bool loop) {
    // A length of zero or less becomes 1, as the normalized time divides by it.
    states.push_back({std::move(name), length > 0.0f ? length : 1.0f, loop});
}

const AnimatorState* Animator::find(const std::string& name) const {
    for (const auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

void Animator::Play(const std::string& name) {
    if (!find(name)) {
        Log::Warning("Animator::Play(): \"" + (gameObject() ? gameObject()->name : "?") +
                     "\" has no state \"" + name + "\"");
        return;
    }
    if (name == current_) return;
    // Saved before current_ and time_ are overwritten, so the old state runs on from where it was.
    previous_ = current_;
    previousTime_ = time_;
    current_ = name;
    time_ = 0.0f;
    sinceChange_ = 0.0f;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
    const AnimatorState* s = find(current_);
    if (!s) return {};
    return {s->name, time_ / s->length, s->length, s->loop};
}

float Animator::blendWeight() const {
    // With blendTime 0.15, 0.06 s after a change gives 0.4.
    return blendTime <= 0.0f ? 1.0f : std::min(1.0f, sinceChange_ / blendTime);
}

void Animator::Update() {
    const float dt = Time::deltaTime();
    time_ += dt;
    previousTime_ += dt;
    sinceChange_ += dt;
}

}  // namespace engine
