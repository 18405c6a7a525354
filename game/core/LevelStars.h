#pragma once

#include <map>
#include <string>

namespace game {

/// The best stars won on each level, kept in "stars.json" in the data folder beside the progress
/// record: one compact JSON object from each level's file (its asset path, such as
/// "levels/07-zigzag.txt") to its best stars, 1 to 3. The file follows the record's rules: only
/// the game that holds the data folder's lock writes it, always as a whole through a temporary
/// file, and content that holds no stars is kept as "stars.json.unreadable" before it is replaced.
class LevelStars {
public:
    /// Three for a win in `par` swipes or fewer, two within par + 2, one for any other win. With
    /// no par known (0) every win has three.
    static int For(int swipes, int par);

    /// The data folder followed by "/stars.json".
    static std::string FilePath();

    /// The stars saved in the data folder. Read after the progress record, which claims the
    /// folder. Never fails: a missing file is no star yet; content that is not such an object is
    /// set aside (and nothing is saved over it when that fails); a file that cannot be read is
    /// left alone and nothing is saved over it; an entry that is not 1 to 3 is left out.
    static LevelStars Read();

    /// The best stars won on `level` (0 when never won).
    int Best(const std::string& level) const;
    /// Keeps `stars` for `level` when it beats the best so far; true when it did.
    bool Record(const std::string& level, int stars);
    /// Replaces the file with the stars as a whole, when this game saves the progress. A failure
    /// is logged as an error and the game goes on.
    void Save() const;

    const std::map<std::string, int>& best() const { return best_; }

private:
    std::map<std::string, int> best_;
    bool saves_ = true;  // false once a read left something a save would destroy
};

}  // namespace game
