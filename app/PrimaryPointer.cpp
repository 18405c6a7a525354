#include "app/PrimaryPointer.h"

namespace app {

void PrimaryPointer::push(Event::Kind kind, float x, float y) {
    lastX_ = x;
    lastY_ = y;
    // Moves between the same two presses carry nothing the game reads but the last position.
    if (kind == Event::Kind::Move && !queue_.empty() && queue_.back().kind == Event::Kind::Move) {
        queue_.back().x = x;
        queue_.back().y = y;
        return;
    }
    queue_.push_back({kind, x, y});
}

void PrimaryPointer::OnTouch(TouchPhase phase, const std::vector<Touch>& touches) {
    const bool lifting = phase == TouchPhase::End || phase == TouchPhase::Cancel;
    // The browser lists every finger on the screen with each event, so the count of fingers is
    // taken afresh every time and a lost end event cannot leave it wrong.
    size_t unchanged = 0;
    for (const Touch& t : touches) unchanged += t.changed ? 0 : 1;

    // A new pointer only on an empty screen: with fingers already down, or landing together in
    // one event after the first, the extra ones are ignored.
    bool screenEmpty = phase == TouchPhase::Start && source_ == Source::None && unchanged == 0;
    for (const Touch& t : touches) {
        if (!t.changed) continue;
        if (phase == TouchPhase::Start) {
            if (screenEmpty) {
                source_ = Source::Touch;
                touchId_ = t.id;
                push(Event::Kind::Down, t.x, t.y);
                screenEmpty = false;
            }
        } else if (source_ == Source::Touch && t.id == touchId_) {
            if (lifting) {
                source_ = Source::None;
                push(Event::Kind::Up, t.x, t.y);
            } else {
                push(Event::Kind::Move, t.x, t.y);
            }
        }
    }

    fingers_ = lifting ? unchanged : touches.size();
    // The pointer's finger is gone without an end event of its own.
    if (source_ == Source::Touch && fingers_ == 0) {
        source_ = Source::None;
        push(Event::Kind::Up, lastX_, lastY_);
    }
}

void PrimaryPointer::OnMouseDown(int button, float x, float y) {
    if (button != 0 || source_ != Source::None || fingers_ > 0) return;
    source_ = Source::Mouse;
    push(Event::Kind::Down, x, y);
}

void PrimaryPointer::OnMouseMove(float x, float y) {
    if (source_ == Source::Mouse) push(Event::Kind::Move, x, y);
}

void PrimaryPointer::OnMouseUp(int button, float x, float y) {
    if (button != 0 || source_ != Source::Mouse) return;
    source_ = Source::None;
    push(Event::Kind::Up, x, y);
}

void PrimaryPointer::Cancel() {
    fingers_ = 0;
    if (source_ == Source::None) return;
    source_ = Source::None;
    push(Event::Kind::Up, lastX_, lastY_);
}

std::vector<PrimaryPointer::Event> PrimaryPointer::TakeForFrame() {
    std::vector<Event> out;
    while (!queue_.empty()) {
        const Event e = queue_.front();
        queue_.pop_front();
        out.push_back(e);
        if (e.kind != Event::Kind::Move) break;
    }
    return out;
}

}  // namespace app
