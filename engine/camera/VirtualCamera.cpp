/*
 * Each LateUpdate moves a kept state towards the followed target, lets the camera extensions
 * change it stage by stage, then copies the result to this object and to the main camera. The
 * state lasts between frames, so what an extension does to the position is where the next frame's
 * damping starts.
 */
#include "engine/camera/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
// Fraction of the remaining distance to cover this frame, for a damping time in seconds
// (reaches 99% of the way in `damp` seconds).
float dampFraction(float damp, float dt) {
    if (damp <= 0.0f || dt <= 0.0f) return 1.0f;
    // The constant is ln 100. With damp 1 and dt 0.5 the fraction is 0.9, and two such frames
    // leave 1% of the way, the same as one frame of 1 s.
    return 1.0f - std::exp(-4.605170186f / damp * dt);
}
}  // namespace

void VirtualCamera::SetFollow(GameObject* target) {
    follow_ = Ref<GameObject>(target);
    // Makes the next LateUpdate jump to the new target instead of gliding there.
    placed_ = false;
}

void VirtualCamera::LateUpdate() {
    const float dt = Time::deltaTime();
    GameObject* target = follow_.get();
    if (target) {
        const Vector3 desired = target->transform().position() + followOffset;
        if (!placed_) {
            state_.rawPosition = desired;
            placed_ = true;
        } else {
            Vector3& p = state_.rawPosition;
            p.x += (desired.x - p.x) * dampFraction(damping.x, dt);
            p.y += (desired.y - p.y) * dampFraction(damping.y, dt);
            p.z += (desired.z - p.z) * dampFraction(damping.z, dt);
        }
    }
    // The extensions as they are now: a callback that adds or removes one changes the next frame.
    std::vector<CameraExtension*> extensions;
    // Borrows the member's storage to save an allocation each frame; the swap after the last stage
    // gives it back.
    extensions.swap(extensions_);
    extensions.clear();
    gameObject()->GetComponents(extensions);
    auto run = [&](CameraStage stage) {
        for (CameraExtension* e : extensions)
            if (e->enabled()) e->PostPipelineStageCallback(*this, stage, state_, dt);
    };
    run(CameraStage::Body);
    // Taken after the Body stage, so the aim allows for any move made there. A point closer than
    // about 0.0001 gives no usable direction, and the plain rotation is used.
    const Vector3 towards = aimPoint - state_.rawPosition;
    state_.rawOrientation = aimAtPoint && towards.sqrMagnitude() > 1e-8f
                                ? Quaternion::LookRotation(towards, {0, 0, 1})
                                : rotation;
    run(CameraStage::Aim);
    run(CameraStage::Noise);
    run(CameraStage::Finalize);
    extensions_.swap(extensions);

    transform()->SetPosition(state_.rawPosition);
    transform()->SetRotation(state_.rawOrientation);
    if (Camera* cam = Camera::main()) {
        cam->transform()->SetPositionAndRotation(state_.rawPosition, state_.rawOrientation);
        if (framedSize.x > 0.0f && framedSize.y > 0.0f && followOffset.y > 0.0f) {
            const float halfHeight =
                0.5f * std::max(framedSize.y, framedSize.x / Camera::kReferenceAspect);
            // Fits the framed area at distance followOffset.y. A size of 9 by 10 needs a height of
            // max(10, 9 / 0.5625) = 16, so half is 8; from 8 away that gives 2 * atan(1), or 90
            // degrees.
            cam->fieldOfView = 2.0f * std::atan(halfHeight / followOffset.y) * 57.29578f;
        }
    }
}

}  // namespace engine
