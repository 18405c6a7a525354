#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "game/movement/Direction.h"

namespace engine {
class Scene;
}

namespace game {

struct LevelFile;

/// A cell of a level's map: column from the West, row from the North, as in the level file.
struct MapCell {
    int column = 0;
    int row = 0;
    bool operator==(const MapCell&) const = default;
};

/// Where a level in play stands, as the game's own components know it.
struct LevelPosition {
    /// The character's cell.
    MapCell at;
    int bricksLeft = 0;
    /// Every cell with a wall piece on it, laid or pre-laid.
    std::vector<MapCell> wall;
    /// Where each slide that an undo can take back began, the oldest first.
    std::vector<MapCell> slideStarts;

    /// The level played in `scene`, laid on the map of `level`; nothing while the character is
    /// gone or stands off the map's cells.
    static std::optional<LevelPosition> Of(engine::Scene& scene, const LevelFile& level);
};

/// The swipe shown by the hint.
struct SwipeHint {
    Direction direction = Direction::North;
    /// It takes the last slide back (it points at the wall piece next to the character).
    bool undo = false;
};

/// What the game asks of someone who can work a level out (the front ends plug in the solver):
/// the hint, the par of the stars, and which levels teach the undo. Each answer comes within a
/// frame.
class LevelAdvisor {
public:
    virtual ~LevelAdvisor() = default;

    /// The fewest swipes that win `level` from its start; 0 when it cannot be won.
    virtual int Par(const LevelFile& level) = 0;
    /// The next swipe of a shortest win from `now` (an undo counts as one swipe); nothing when
    /// no win is left.
    virtual std::optional<SwipeHint> Hint(const LevelFile& level, const LevelPosition& now) = 0;
    /// A wrong swipe from the start can lead where only an undo gets out.
    virtual bool HasDeadEnd(const LevelFile& level) = 0;

    /// The advisor in use; null when none was installed (no hint, no par).
    static LevelAdvisor* Get();
    /// Installs `advisor` and returns the previous one.
    static std::unique_ptr<LevelAdvisor> Install(std::unique_ptr<LevelAdvisor> advisor);
};

}  // namespace game
