#pragma once

#include <optional>
#include <string>

#include "engine/core/Object.h"

namespace engine {
class Scene;
class EventSystem;
}  // namespace engine

namespace app {

/// The scripted finger: plays a list of swipes the way a player's finger would, on the screen's
/// centre: a tap on the menu as soon as it takes one, then each swipe as soon as the game reads
/// one, pressed in one frame and released 100 pixels further in the next. Feeds the scene's input
/// before each frame. The headless runner, the screenshot run and the test fixtures all play
/// through it.
class ScriptedPlay {
public:
    /// Directions N, E, S, W separated by spaces; nothing, with `error` set, on anything else.
    static std::optional<ScriptedPlay> Parse(const std::string& text, std::string& error);
    /// From swipe letters ("WNES").
    static ScriptedPlay FromLetters(std::string letters);

    /// Call before every frame.
    void BeforeFrame(engine::Scene& scene);
    /// More swipe letters, played after those given so far.
    void Add(const std::string& letters) { swipes_ += letters; }
    /// Drops the swipes not pressed yet (a release under way still comes).
    void DropUnplayed() { swipes_.resize(pressed_ ? next_ + 1 : next_); }
    /// The menu has been tapped and every swipe handed to the game.
    bool done() const { return started_ && next_ >= swipes_.size() && !pressed_; }
    bool started() const { return started_; }
    const std::string& swipes() const { return swipes_; }

private:
    std::string swipes_;
    size_t next_ = 0;
    bool started_ = false;
    bool pressed_ = false;  // a press went down last frame; its release comes now
    // Found by searching the whole scene, then kept while it lasts.
    engine::Ref<engine::EventSystem> events_;
};

}  // namespace app
