// Which game event plays which cue at what pitch, frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/sound/CueTable.h"

using game::Cue;
using game::CueTable;
using nlohmann::json;

namespace {

struct Event {
    std::string name;
    json fields = json::object();
};
using Frame = std::vector<Event>;

// What each frame sounds like, as "cue@pitch" (pitch with two decimals) and "~ms" for a pulse.
std::vector<std::string> play(const std::vector<Frame>& frames) {
    CueTable table;
    std::vector<std::string> out;
    for (const Frame& frame : frames) {
        for (const Event& e : frame) table.Hear(e.name, e.fields);
        const game::Feedback f = table.EndFrame();
        for (const Cue& c : f.cues) {
            char text[64];
            std::snprintf(text, sizeof text, "%s@%.2f", c.name.c_str(), c.pitch);
            out.push_back(text);
        }
        for (int ms : f.pulses) out.push_back("~" + std::to_string(ms));
    }
    return out;
}

Event slide(const char* kind, int cells) {
    return {"slide", {{"kind", kind}, {"cells", cells}}};
}
const Event kBrick{"brickLaid", {{"bricks", 5}}};
const Event kPick{"brickPicked", {{"bricks", 5}}};
const Event kBump{"bump", {{"kind", "ordinary"}}};
Event balls(const char* name, int count) {
    return {name, {{"count", count}}};
}

// Pitches of the C major pentatonic scale from C: C D E G A C D E.
constexpr const char* kC = "1.00";
constexpr const char* kD = "1.12";
constexpr const char* kE = "1.26";
constexpr const char* kG = "1.50";

std::string cue(const char* name, const char* pitch) {
    return std::string(name) + "@" + pitch;
}

TEST(CueTable, EachEventPlaysItsCue) {
    struct Case {
        const char* what;
        std::vector<Frame> frames;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"a slide that moves swishes", {{slide("ordinary", 3)}}, {"slide@1.00"}},
        {"a swipe that does nothing bumps", {{slide("ordinary", 0), kBump}}, {"bump@1.00"}},
        {"an undo with nothing to undo bumps", {{slide("undo", 0), kBump}}, {"bump@1.00"}},
        {"a slide with no wall cells is no bump by itself", {{slide("losing", 0)}}, {"slide@1.00"}},
        {"an undo swishes lower", {{slide("undo", 2)}}, {"slide@0.85"}},
        {"the wall closing rings and buzzes", {{{"wallClosed"}}}, {"bell@1.00", "~25"}},
        {"a loss splashes and buzzes",
         {{{"state", {{"from", "Gameplay"}, {"to", "GameOverLose"}}}}},
         {"loss@1.00", "~40"}},
        {"the lose state written again is no second loss",
         {{{"state", {{"from", "GameOverLose"}, {"to", "GameOverLose"}}}}},
         {}},
        {"the win screen itself is silent: the win sounded when the area filled",
         {{{"state", {{"from", "PostGameplay"}, {"to", "GameOverWin"}}}}},
         {}},
        {"a button clicks", {{{"press", {{"button", "TapArea"}}}}}, {"click@1.00"}},
        {"an area with no room for a ball is won at once",
         {{{"area", {{"capacity", 0}}}}},
         {"win@1.00"}},
        {"what the sound itself reports, and events of no sound, are silent",
         {{{"sound", {{"cue", "brick"}}},
           {"haptic", {{"ms", 12}}},
           {"log"},
           {"analytics"},
           {"summary"}}},
         {}},
    };
    for (const Case& c : cases) EXPECT_EQ(play(c.frames), c.heard) << c.what;
}

TEST(CueTable, BricksClimbTheScaleAlongTheSlideFromItsFirstBrick) {
    // The first brick is laid as the slide is planned, just before the slide is reported.
    EXPECT_EQ(play({{kBrick, slide("ordinary", 4)}, {}, {kBrick}, {kBrick}, {kBrick}}),
              (std::vector<std::string>{"slide@1.00", cue("brick", kC), cue("brick", kD),
                                        cue("brick", kE), cue("brick", kG)}));
    // A new slide starts again from the bottom.
    EXPECT_EQ(play({{kBrick, slide("ordinary", 2)}, {kBrick}, {kBrick, slide("ordinary", 1)}}),
              (std::vector<std::string>{"slide@1.00", cue("brick", kC), cue("brick", kD),
                                        "slide@1.00", cue("brick", kC)}));
    // A long wall climbs two octaves and a third, then stays at the top.
    std::vector<Frame> frames = {{kBrick, slide("ordinary", 12)}};
    for (int i = 1; i < 12; ++i) frames.push_back({kBrick});
    const auto heard = play(frames);
    ASSERT_EQ(heard.size(), 13u);
    EXPECT_EQ(heard[8], "brick@2.52");
    EXPECT_EQ(heard[12], "brick@2.52");
}

TEST(CueTable, OnlyTheBrickThatClosesTheLoopBuzzes) {
    EXPECT_EQ(play({{kBrick, slide("closing", 3)}, {kBrick}, {kBrick}}),
              (std::vector<std::string>{"slide@1.00", cue("brick", kC), cue("brick", kD),
                                        cue("brick", kE), "~12"}));
    // An ordinary slide of the same length does not.
    EXPECT_EQ(play({{kBrick, slide("ordinary", 2)}, {kBrick}}),
              (std::vector<std::string>{"slide@1.00", cue("brick", kC), cue("brick", kD)}));
}

TEST(CueTable, PickedBricksClimbBackDownTheStepsTheyWereLaidOn) {
    EXPECT_EQ(play({{slide("undo", 3)}, {kPick}, {kPick}, {kPick}}),
              (std::vector<std::string>{"slide@0.85", cue("pick", kE), cue("pick", kD),
                                        cue("pick", kC)}));
}

TEST(CueTable, PopsRiseAsTheAreaFillsAtMostOneEveryFewFramesThenTheWin) {
    std::vector<Frame> frames = {{{"wallClosed"}, {"area", {{"capacity", 16}}}}};
    // A spawned ball, then bursts of clones, two a frame.
    frames.push_back({balls("ballSpawned", 1)});
    for (int count = 3; count <= 17; count += 2)
        frames.push_back({balls("ballCloned", count - 1), balls("ballCloned", count)});
    frames.push_back({balls("ballCloned", 18)});
    const auto heard = play(frames);
    std::vector<float> pitches;
    for (const std::string& h : heard)
        if (h.rfind("pop@", 0) == 0) pitches.push_back(std::stof(h.substr(4)));
    // One pop every third frame at most: frames 1, 4 and 7 after the area.
    ASSERT_EQ(pitches.size(), 3u) << testing::PrintToString(heard);
    EXPECT_FLOAT_EQ(pitches[0], 1.0f) << "the first ball is at the bottom of the ladder";
    EXPECT_LT(pitches[0], pitches[1]);
    EXPECT_LT(pitches[1], pitches[2]);
    // Full at 16: the win, once, and nothing for the balls still coming.
    int wins = 0;
    for (const std::string& h : heard) wins += h == "win@1.00";
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(heard.back(), "win@1.00");
}

TEST(CueTable, TheScaleStepsArePentatonic) {
    // From C: C D E G A C. From G: G A C D E G.
    const double fromC[] = {0, 2, 4, 7, 9, 12};
    const double fromG[] = {0, 2, 5, 7, 9, 12};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(CueTable::ScaleStep(0, i), std::pow(2.0, fromC[i] / 12.0), 1e-6) << i;
        EXPECT_NEAR(CueTable::ScaleStep(3, i), std::pow(2.0, fromG[i] / 12.0), 1e-6) << i;
    }
}

}  // namespace
