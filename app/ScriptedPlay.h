#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class Scene;
class EventSystem;
}  // namespace engine

namespace app {

/// The scripted finger: plays a list of steps the way a player's finger would. A swipe (N, E, S,
/// W) is made on the screen's centre as soon as the game reads one, pressed in one frame and
/// released 100 pixels further in the next; "press:NAME" taps the button of that name as soon
/// as it takes a press; "back" is the back key, given once no screen is fading and input is not
/// locked. A script that begins with a swipe, with nothing, or with a press of a button the menu
/// does not show, first taps the menu as soon as it takes a tap. Feeds the scene's input before
/// each frame. The headless runner, the screenshot run and the test fixtures all play through it.
class ScriptedPlay {
public:
    /// The steps separated by spaces ("E press:NextButton N back"; swipe letters may also run
    /// together, "ESW"); nothing, with `error` set, on anything else.
    static std::optional<ScriptedPlay> Parse(const std::string& text, std::string& error);
    /// From swipe letters ("WNES").
    static ScriptedPlay FromLetters(const std::string& letters);

    /// Call before every frame.
    void BeforeFrame(engine::Scene& scene);
    /// More steps (as Parse reads them), played after those given so far; false, adding nothing,
    /// when the text holds anything else.
    bool Add(const std::string& steps);
    /// Drops the steps not begun yet (a release under way still comes).
    void DropUnplayed() { steps_.resize(pressed_ ? next_ + 1 : next_); }
    /// The menu has been tapped (or the script began with a press) and every step played.
    bool done() const { return started_ && next_ >= steps_.size() && !pressed_; }
    bool started() const { return started_; }
    /// The swipe letters of the script, in order.
    std::string swipes() const;
    /// Why the script stopped short: a press or a back key that could not be given for two
    /// minutes of frames. Empty while all goes well.
    const std::string& failure() const { return failure_; }

private:
    struct Step {
        enum class Kind { Swipe, Press, Back } kind = Kind::Swipe;
        char letter = 'N';
        std::string name;
    };
    bool BeginsOnTheMenu(engine::Scene& scene);
    bool TapMenu(engine::Scene& scene);
    bool Press(engine::Scene& scene, const std::string& name);
    bool Back(engine::Scene& scene);
    engine::EventSystem* events(engine::Scene& scene);

    std::vector<Step> steps_;
    size_t next_ = 0;
    bool started_ = false;
    bool pressed_ = false;  // a press went down last frame; its release comes now
    long long waited_ = 0;  // frames the current press or back key has waited
    std::string failure_;
    // Found by searching the whole scene, then kept while it lasts.
    engine::Ref<engine::EventSystem> events_;
};

}  // namespace app
