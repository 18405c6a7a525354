// What the game reports reaches a listener whether or not a trace file is written.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/io/Trace.h"

using namespace engine;

TEST(TraceListener, HearsEveryEventWithItsFieldsWithoutAFile) {
    // The check needs a clean start: a trace file or listener left by an earlier test would also
    // make enabled() true, as that state is shared by the whole process.
    ASSERT_FALSE(Trace::enabled());
    std::vector<std::string> heard;
    const Trace::ListenerId id =
        Trace::Listen([&](const std::string& name, const nlohmann::json& fields) {
            // An event sent without fields does not arrive as a JSON object, so only its name is
            // stored, as with "wallClosed".
            heard.push_back(name + (fields.is_object() ? fields.dump() : ""));
        });
    EXPECT_TRUE(Trace::enabled()) << "callers build their fields while someone listens";
    Trace::Event("brickLaid", {{"bricks", 3}});
    Trace::Event("wallClosed");
    Trace::Unlisten(id);
    EXPECT_FALSE(Trace::enabled());
    Trace::Event("brickLaid", {{"bricks", 2}});
    EXPECT_EQ(heard, (std::vector<std::string>{"brickLaid{\"bricks\":3}", "wallClosed"}));
}

TEST(TraceListener, ListenersStayOverOpenAndCloseAndTheFileGetsTheSameEvents) {
    int heard = 0;
    const Trace::ListenerId id =
        Trace::Listen([&](const std::string&, const nlohmann::json&) { ++heard; });
    std::ostringstream out;
    Trace::Attach(&out);
    Trace::Event("slide", {{"cells", 2}});
    // Closing drops the stream but not the listener, so the second slide is counted in heard and
    // missing from out.
    Trace::Close();
    Trace::Event("slide", {{"cells", 0}});
    Trace::Unlisten(id);
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(out.str(), "{\"cells\":2,\"event\":\"slide\"}\n");
}
