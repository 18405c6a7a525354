#pragma once

namespace engine {

/// The device's vibration motor, on the front ends that have one (a phone's browser).
class Haptics {
public:
    virtual ~Haptics() = default;
    /// One short pulse.
    virtual void Vibrate(int milliseconds) = 0;
};

/// Without a motor: every pulse is written to the trace, {"event":"haptic","ms":25}.
class HeadlessHaptics final : public Haptics {
public:
    void Vibrate(int milliseconds) override;
};

}  // namespace engine
