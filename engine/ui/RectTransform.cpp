/*
 * Computes where UI elements land on screen by composing frames from the canvas downwards. FrameOf
 * climbs by recursion to a canvas or the root, then ChildFrame applies one level of anchors, pivot
 * and scale on the way back.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

Vector2 Mul(const Vector2& a, const Vector2& b) {
    return {a.x * b.x, a.y * b.y};
}

RectTransform::Frame CanvasFrame(const Canvas& canvas) {
    const float s = canvas.scaleFactor();
    const Vector2 size = canvas.size();
    return {{0.0f, 0.0f}, {s, s}, {0.0f, 0.0f, size.x, size.y}};
}

}  // namespace

Rect RectTransform::Frame::screen() const {
    return {origin.x + scale.x * local.x, origin.y + scale.y * local.y, scale.x * local.width,
            scale.y * local.height};
}

void RectTransform::Stretch(float inset) {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    pivot = {0.5f, 0.5f};
    // Measured against the full parent box: an inset of 10 in a parent 200 wide gives -20, so a
    // width of 180, and the centred pivot leaves 10 on either side.
    sizeDelta = {-2.0f * inset, -2.0f * inset};
    anchoredPosition = {0.0f, 0.0f};
}

void RectTransform::Place(Vector2 anchor, Vector2 size, Vector2 position) {
    anchorMin = anchorMax = pivot = anchor;
    sizeDelta = size;
    anchoredPosition = position;
}

RectTransform::Frame RectTransform::ChildFrame(const Frame& parent, const GameObject& child) {
    // A canvas starts over from the screen, so the parent's frame and scale are ignored here.
    if (const Canvas* c = child.GetComponent<Canvas>()) return CanvasFrame(*c);
    const RectTransform* rt = child.GetComponent<RectTransform>();
    if (!rt) return parent;
    const Rect& p = parent.local;
    const Vector2 boxMin{p.x + rt->anchorMin.x * p.width, p.y + rt->anchorMin.y * p.height};
    const Vector2 boxMax{p.x + rt->anchorMax.x * p.width, p.y + rt->anchorMax.y * p.height};
    const Vector2 box = boxMax - boxMin;
    const Vector2 size = box + rt->sizeDelta;
    // Example: Place({1, 1}, {100, 50}, {-20, -20}) in a 1080 x 1920 canvas puts the pivot at
    // (1060, 1900). With a canvas scale of 0.5 the origin is (530, 950) and the screen rectangle
    // spans x 480 to 530, y 925 to 950.
    const Vector2 pivotInParent = boxMin + Mul(box, rt->pivot) + rt->anchoredPosition;
    const Vector3& s3 = child.transform().localScale();
    Frame f;
    // Uses the parent's scale alone; the element's own localScale enters only f.scale, which keeps
    // the pivot fixed while the element grows or shrinks.
    f.origin = parent.origin + Mul(parent.scale, pivotInParent);
    f.scale = Mul(parent.scale, {s3.x, s3.y});
    f.local = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
    return f;
}

RectTransform::Frame RectTransform::FrameOf(const GameObject& go) {
    if (const Canvas* c = go.GetComponent<Canvas>()) return CanvasFrame(*c);
    if (const Transform* parent = go.transform().parent())
        return ChildFrame(FrameOf(*parent->gameObject()), go);
    // Not under a canvas at all: lay it out against the bare screen, one pixel per unit.
    Frame screen;
    if (Scene* s = go.scene())
        screen.local = {0.0f, 0.0f, static_cast<float>(s->input().screenWidth()),
                        static_cast<float>(s->input().screenHeight())};
    return ChildFrame(screen, go);
}

}  // namespace engine
