// Two games on one data folder at the same time, each in a process of its own: the first owns
// the folder and saves, the second plays on without saving. Whichever quits first or last, the
// record on the disk is never set back.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/io/Log.h"
#include "game/core/Encryptor.h"
#include "game/core/PlayerProgress.h"
#include "game/core/PlayerProgressHelper.h"
#include "scenarios/AutoplayGame.h"
#include "support/TempDir.h"

using game::PlayerProgress;
using game::PlayerProgressHelper;

namespace {

// The whole game in a child process, driven over pipes: "w" wins the level being played (a tap
// on the menu first, or on the win screen's "Next"), "q" quits, with the game's quit save, and
// ends the process. Each answer is the level the game holds in memory, after a letter that says
// whether it saves ("s") or not ("n").
class ChildGame {
public:
    explicit ChildGame(const std::string& folder) {
        int down[2], up[2];
        if (::pipe(down) != 0 || ::pipe(up) != 0) std::abort();
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(down[1]);
            ::close(up[0]);
            play(folder, down[0], up[1]);
        }
        ::close(down[0]);
        ::close(up[1]);
        commands_ = down[1];
        answers_ = up[0];
        started = answer();
    }
    ~ChildGame() {
        if (pid_ > 0) Quit();
    }

    /// The answer to the start: "s0", say.
    std::string started;

    std::string Win() {
        send('w');
        return answer();
    }
    /// The exit code.
    int Quit() {
        send('q');
        ::close(commands_);
        ::close(answers_);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    [[noreturn]] static void play(const std::string& folder, int commands, int answers) {
        engine::Log::SetConsoleEnabled(false);
        int code = 0;
        {
            testing_support::AutoplayGame game(folder);
            const auto tell = [&] {
                const std::string text = (PlayerProgressHelper::SavesProgress() ? "s" : "n") +
                                         std::to_string(game.manager().Progress.Level) + "\n";
                if (::write(answers, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
                    ::_exit(4);
            };
            tell();
            bool first = true;
            for (char c = 0; ::read(commands, &c, 1) == 1 && c != 'q';) {
                const bool started = first ? game.TapMenu() : game.TapNext();
                first = false;
                if (!started || !game.PlaySolution()) code = 3;
                tell();
            }
        }  // the quit save
        ::_exit(code);
    }
    void send(char c) {
        if (::write(commands_, &c, 1) != 1) ADD_FAILURE() << "the game process is gone";
    }
    std::string answer() {
        std::string text;
        for (char c = 0; ::read(answers_, &c, 1) == 1 && c != '\n';) text += c;
        return text;
    }

    pid_t pid_ = -1;
    int commands_ = -1, answers_ = -1;
};

std::optional<PlayerProgress> recordIn(const std::string& folder) {
    std::ifstream in(folder + "/qzpp", std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    return PlayerProgressHelper::DecodeSaveText<PlayerProgress>(content);
}

int levelOnDisk(const std::string& folder) {
    const auto record = recordIn(folder);
    return record ? record->Level : -1;
}

// The levels with stars in the folder's stars file.
size_t levelsWithStars(const std::string& folder) {
    std::ifstream in(folder + "/stars.json", std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    const nlohmann::json stars = nlohmann::json::parse(content, nullptr, false);
    return stars.is_object() ? stars.size() : 0;
}

}  // namespace

// The second game quits first, the one that owns the folder last: the second game's wins were
// never saved, and the owner's are all there.
TEST(TwoGames, TheSecondQuitsFirstAndTheOwnersProgressIsKept) {
    testing_support::TempDir data;
    ChildGame owner(data.path());
    ChildGame second(data.path());
    EXPECT_EQ(owner.started, "s0");
    EXPECT_EQ(second.started, "n0") << "the second game saves too";
    EXPECT_EQ(owner.Win(), "s1");
    EXPECT_EQ(levelOnDisk(data.path()), 1);
    EXPECT_EQ(levelsWithStars(data.path()), 1u);
    EXPECT_EQ(second.Win(), "n1");
    EXPECT_EQ(second.Win(), "n2");
    EXPECT_EQ(levelOnDisk(data.path()), 1);
    EXPECT_EQ(second.Quit(), 0);
    EXPECT_EQ(levelOnDisk(data.path()), 1);
    EXPECT_EQ(levelsWithStars(data.path()), 1u) << "the second game saved its stars";
    EXPECT_EQ(owner.Win(), "s2");
    EXPECT_EQ(owner.Quit(), 0);
    EXPECT_EQ(levelOnDisk(data.path()), 2);
    EXPECT_EQ(levelsWithStars(data.path()), 2u);
}

// The owner quits first, having won twice; the second game, which read the record before those
// wins, quits last: it does not put the progress back to what it read.
TEST(TwoGames, TheOwnerQuitsFirstAndTheSecondDoesNotSetTheProgressBack) {
    testing_support::TempDir data;
    ChildGame owner(data.path());
    ChildGame second(data.path());
    EXPECT_EQ(owner.Win(), "s1");
    EXPECT_EQ(owner.Win(), "s2");
    EXPECT_EQ(owner.Quit(), 0);
    EXPECT_EQ(levelOnDisk(data.path()), 2);
    EXPECT_EQ(second.Win(), "n1");
    EXPECT_EQ(second.Quit(), 0);
    EXPECT_EQ(levelOnDisk(data.path()), 2) << "the progress was set back";
    // The folder is free again: the next game owns it and reads what the owner saved.
    ChildGame next(data.path());
    EXPECT_EQ(next.started, "s2");
}
