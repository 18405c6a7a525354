#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

/// A sound to play: a clip of the sound bank and its pitch (2 = an octave up).
struct Cue {
    std::string name;
    float pitch = 1.0f;
    bool operator==(const Cue&) const = default;
};

/// What a frame of the game sounds and feels like.
struct Feedback {
    std::vector<Cue> cues;
    /// Vibration pulses, in milliseconds.
    std::vector<int> pulses;
};

/// The one place that decides what the game sounds like: it hears the events the game reports
/// (the trace's, as they happen) and tells, frame by frame, which cues play at what pitch:
///
///   event                          cue     pitch                                  pulse
///   slide                          slide   1 (an undo 0.85)
///   bump (a swipe that did         bump    1
///   nothing; no slide cue then)
///   brickLaid                      brick   rises a step of the scale per brick    the last
///                                          of the slide (from C)                  one of a
///                                                                                 closing slide
///   brickPicked                    pick    falls back down the bricks' steps
///   wallClosed                     bell    1                                      yes
///   ballSpawned, ballCloned        pop     rises with the filling of the area
///                                          (from G), at most one in kPopFrames
///   the area full (or empty)       win     1
///   state to GameOverLose          loss    1                                      yes
///   press (of a button)            click   1
///
/// Steps are those of the C major pentatonic scale, so every cue agrees with the music.
class CueTable {
public:
    /// Frames that pass at least from one ball's pop to the next: balls clone in bursts of dozens
    /// a second, and a pop for each would be a buzz.
    static constexpr int kPopFrames = 3;
    /// Vibration of the brick that closes the loop, of the closing wall and of a loss, in ms.
    static constexpr int kClosingBrickPulse = 12;
    static constexpr int kWallClosedPulse = 25;
    static constexpr int kLossPulse = 40;

    /// An event as the trace reports it.
    void Hear(const std::string& event, const nlohmann::json& fields);
    /// The cues and pulses of the events heard since the last call, in order.
    Feedback EndFrame();

    /// The pitch of `degree` steps up the pentatonic scale from its note `root` (0 = C, 3 = G).
    static float ScaleStep(int root, int degree);

private:
    struct Heard {
        std::string event;
        nlohmann::json fields;
    };
    void play(Feedback& out, const Heard& e);
    void layBrick(Feedback& out);

    std::vector<Heard> frame_;
    long long frames_ = 0;
    // The slide under way.
    std::string slideKind_;
    int slideCells_ = 0;
    int bricksLaid_ = 0;
    int bricksPicked_ = 0;
    int pendingBricks_ = 0;
    // The area filling with balls.
    int capacity_ = 0;
    bool filling_ = false;
    long long lastPop_ = -1000;
    int popCount_ = -1;  ///< the latest count not yet heard as a pop, or -1
};

}  // namespace game
