#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

/// One playable state: a clip of `length` seconds that loops or holds its last pose.
struct AnimatorState {
    std::string name;
    float length = 1.0f;
    bool loop = false;
};

/// What the game asks of the current state.
struct AnimatorStateInfo {
    std::string name;
    /// Seconds played / clip length: 1.0 means played through once; it goes on growing.
    float normalizedTime = 0.0f;
    float length = 1.0f;
    bool loop = false;
    bool IsName(const std::string& n) const { return name == n; }
};

/// Plays named states, advancing with game time. The renderer poses the object from the current
/// state, blending from the previous one over `blendTime` seconds.
class Animator final : public Behaviour<Animator> {
public:
    std::vector<AnimatorState> states;
    /// Seconds over which a change of state blends the pose.
    float blendTime = 0.15f;

    void AddState(std::string name, float length, bool loop);
    /// Switches to the state; asking for the state already playing lets it run on.
    /// Unknown names are refused with a warning.
    void Play(const std::string& name);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    const std::string& currentState() const { return current_; }
    float currentTime() const { return time_; }
    const std::string& previousState() const { return previous_; }
    float previousTime() const { return previousTime_; }
    /// 0 right after a change of state, 1 once the blend is over.
    float blendWeight() const;

    void Update() override;

private:
    const AnimatorState* find(const std::string& name) const;
    std::string current_;
    float time_ = 0.0f;
    std::string previous_;
    float previousTime_ = 0.0f;
    float sinceChange_ = 1e9f;
};

}  // namespace engine
