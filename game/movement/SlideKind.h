#pragma once

namespace game {

/// How a swipe is carried out: an ordinary slide ends before an obstacle, a closing slide before
/// a piece of wall (closing a loop), an undo slide goes back to where the last slide began, and a
/// losing slide runs towards the border of the map.
enum class SlideKind { Ordinary, Closing, Undo, Losing };

inline const char* ToString(SlideKind k) {
    switch (k) {
        case SlideKind::Ordinary:
            return "ordinary";
        case SlideKind::Closing:
            return "closing";
        case SlideKind::Undo:
            return "undo";
        case SlideKind::Losing:
            return "losing";
    }
    return "ordinary";
}

}  // namespace game
