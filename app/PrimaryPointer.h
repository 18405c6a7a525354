#pragma once

#include <cstddef>
#include <deque>
#include <vector>

namespace app {

/// Reduces a touch screen and a mouse to the one pointer the game reads.
///
/// The first finger to touch an empty screen is the pointer until it lifts; fingers that land
/// while any finger is down are ignored, also once the first one has lifted. The left mouse button
/// drives the pointer while no finger is down. Positions are framebuffer pixels, y up, converted
/// by the caller.
///
/// The game sees at most one press or release per frame (a press and a release read in one frame
/// would give a swipe of no length), so events are handed out frame by frame with TakeForFrame.
class PrimaryPointer {
public:
    struct Event {
        enum class Kind { Down, Move, Up };
        Kind kind;
        float x = 0, y = 0;
    };
    enum class TouchPhase { Start, Move, End, Cancel };
    /// One entry of a touch event: every finger on the screen, `changed` for those the event is
    /// about (as the browser reports them).
    struct Touch {
        long id = 0;
        float x = 0, y = 0;
        bool changed = false;
    };

    void OnTouch(TouchPhase phase, const std::vector<Touch>& touches);
    /// `button` 0 is the left button; others are ignored.
    void OnMouseDown(int button, float x, float y);
    void OnMouseMove(float x, float y);
    void OnMouseUp(int button, float x, float y);
    /// The page went out of sight: nothing can stay pressed. Releases the pointer where it was.
    void Cancel();

    /// The events for the next frame: those waiting, up to and including the first press or
    /// release. Later ones wait for the following frames.
    std::vector<Event> TakeForFrame();
    bool pressed() const { return source_ != Source::None; }
    bool waiting() const { return !queue_.empty(); }

private:
    enum class Source { None, Touch, Mouse };
    void push(Event::Kind kind, float x, float y);

    Source source_ = Source::None;
    long touchId_ = 0;
    /// Fingers on the screen after the last touch event, the pointer's included.
    size_t fingers_ = 0;
    float lastX_ = 0, lastY_ = 0;
    std::deque<Event> queue_;
};

}  // namespace app
