#pragma once

// The game's heaviest moment, shared by the physics and the renderer benchmarks: a ring of wall
// laid in advance, 20 by 10 between the centres of its pieces (a capacity of 2 x 20 x 10 = 400
// balls), open for three cells along the top: one swipe East closes it.
namespace bench {

constexpr const char* kFillLevel =
    "title Fill\n"
    "bricks 10\n"
    "map\n"
    "~~~~~~~~~~~~~~~~~~~~~~~\n"
    "~WWWWWS...WWWWWWWWWWWW~\n"
    "~W...................W~\n"
    "~W...................W~\n"
    "~W...................W~\n"
    "~W...................W~\n"
    "~W...................W~\n"
    "~W...................W~\n"
    "~W...................W~\n"
    "~W...................W~\n"
    "~W...................W~\n"
    "~WWWWWWWWWWWWWWWWWWWWW~\n"
    "~~~~~~~~~~~~~~~~~~~~~~~\n";

}  // namespace bench
