#pragma once

#include <string>
#include <vector>

#include "difftest/Verdict.h"

namespace difftest {

/// Plays a level (the text of its file) through the whole game without a window, the way a
/// player's finger plays it: a tap on the menu as soon as it takes one, then each swipe pressed
/// as soon as the swipe reader takes it (a lower-case swipe: once the whole tower has settled as
/// well) and released 100 pixels further on in the next frame. A swipe the reader does not take
/// within a while is left out; `needed`, when given, says which swipes the level should take
/// (the others are given up on sooner). After the last swipe the game runs on until the level has
/// ended and what the end started has played out, or until the character stands still.
///
/// Returns the game's verdict; `taken` gets one entry per swipe, whether the reader took it.
/// The run is the same every time: a fixed random seed, and a scratch folder for the progress.
Verdict PlayInGame(const std::string& levelText, const std::string& swipes,
                   std::vector<bool>* taken = nullptr, const std::vector<bool>* needed = nullptr);

}  // namespace difftest
