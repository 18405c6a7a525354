/*
 * Registers handlers under a name, broadcasts to them and checks what they recorded. The first
 * handler fixes the signature for its name, and adding, broadcasting or removing has to agree with
 * it until the last handler is gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/Messenger.h"

using namespace engine;

namespace {
enum class State { A, B };
}

TEST(Messenger, BroadcastCallsHandlersInOrderSynchronouslyAndNobodyListeningIsFine) {
    Messenger m;
    std::vector<std::string> calls;
    m.AddListener<State, State>(
        "Change", std::function<void(State, State)>([&](State n, State p) {
            // Broadcasting B, A gives 1 and 0, so the line reads "first 10".
            calls.push_back("first " + std::to_string(int(n)) + std::to_string(int(p)));
        }));
    m.AddListener<State, State>("Change", std::function<void(State, State)>(
                                              [&](State, State) { calls.push_back("second"); }));
    m.Broadcast("Change", State::B, State::A);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 10", "second"}));
    EXPECT_NO_THROW(m.Broadcast("Nobody", State::A, State::A));
}

TEST(Messenger, MismatchedSignaturesAndRemovingFromAnEmptyNameAreErrors) {
    Messenger m;
    // The id is kept because removal asks for it along with the name.
    auto id = m.AddListener<State, State>("Change",
                                          std::function<void(State, State)>([](State, State) {}));
    try {
        m.AddListener<int>("Change", std::function<void(int)>([](int) {}));
        // Reached only if nothing was thrown; it records the failure and leaves the test.
        FAIL() << "expected a programming error";
    } catch (const ProgrammingError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Messenger::AddListener(): handler for \"Change\" has a signature other than "
                  "the handlers already registered");
    }
    EXPECT_THROW(m.Broadcast("Change", 1), ProgrammingError);
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_THROW((m.RemoveListener<State, State>("Other", 1)), ProgrammingError);
    m.RemoveListener<State, State>("Change", id);
    EXPECT_FALSE(m.HasListeners("Change")) << "the last removal forgets the name";
    // The int handler refused above is accepted now that the name is free.
    EXPECT_NO_THROW(m.AddListener<int>("Change", std::function<void(int)>([](int) {})));
}
