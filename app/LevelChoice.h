#pragma once

#include <optional>
#include <string>

#include "app/Options.h"

namespace engine {
class Scene;
}

namespace app {

/// The level a headless or screenshot run plays, whatever the saved progress says.
struct LevelChoice {
    int number = 1;  ///< in the level list, from 1 (1 for a level file)
    bool fromList = true;
    std::string title;
    /// The level's map, in cells.
    int width = 0, height = 0;
    /// The solver's shortest solution, as swipe letters ("WNES"), for autoplay.
    std::string solution;
    /// The balls the solver's solution traps, for autoplay.
    int predictedBalls = 0;
};

/// Applies --level (a number of the level list, from 1, or a level file) to the scene built by
/// the session, before its first frame. Without --level it is the saved level. With autoplay the
/// level's shortest solution is worked out too. On a bad choice returns nothing with a message.
std::optional<LevelChoice> ChooseLevel(const Options& options, engine::Scene& scene,
                                       std::string& error);

}  // namespace app
