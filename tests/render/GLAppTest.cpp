// The desktop front end end to end: the game's own binary makes a picture, or says clearly why
// it cannot open a window.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <stb/stb_image.h>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int exitCode = -1;
    std::string output;
};

Outcome run(const std::string& command) {
    Outcome r;
    std::FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    std::array<char, 512> buf{};
    while (std::fgets(buf.data(), static_cast<int>(buf.size()), p)) r.output += buf.data();
    const int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

const std::string kGame = std::string(BRICKLOOP_BINARY_DIR) + "/app/brickloop";

fs::path scratch(const char* name) {
    const fs::path dir = fs::path(BRICKLOOP_BINARY_DIR) / "render-test-pictures" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

TEST(GLApp, AScreenshotOfTheGameIsAPicture) {
    const fs::path dir = scratch("app-screenshot");
    const fs::path png = dir / "menu.png";
    const Outcome r = run(kGame + " --screenshot " + png.string() + " --size 270x480 --frames 20" +
                          " --data-dir " + (dir / "data").string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("wrote"), std::string::npos) << r.output;
    ASSERT_TRUE(fs::exists(png));
    // A PNG with a real picture in it compresses to something, and is not one flat colour.
    EXPECT_GT(fs::file_size(png), 4000u);
    std::ifstream in(png, std::ios::binary);
    char sig[4] = {};
    in.read(sig, 4);
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
}

TEST(GLApp, WithoutADisplayTheGameSaysSoAndPointsElsewhere) {
    const fs::path dir = scratch("app-no-display");
    const Outcome r = run("env -u DISPLAY -u WAYLAND_DISPLAY " + kGame + " --data-dir " +
                          (dir / "data").string());
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("no display"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("web build"), std::string::npos) << r.output;
    const Outcome shot = run("env -u DISPLAY -u WAYLAND_DISPLAY " + kGame + " --screenshot " +
                             (dir / "x.png").string() + " --data-dir " + (dir / "data").string());
    EXPECT_EQ(shot.exitCode, 1) << shot.output;
    EXPECT_FALSE(fs::exists(dir / "x.png"));
}

TEST(GLApp, BadSwipesAreRefusedBeforeAnythingOpens) {
    const Outcome r = run(kGame + " --screenshot /tmp/never.png --swipes \"N X\"");
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("--swipes"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists("/tmp/never.png"));
}

}  // namespace

namespace {

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(GLApp, AScreenshotLeavesThePlayersProgressAlone) {
    const fs::path dir = scratch("app-progress");
    const std::string env = "BRICKLOOP_DATA_DIR=" + dir.string() + " ";
    // A first run makes the progress record of a fresh player.
    const Outcome first = run(env + kGame + " --headless --frames 2");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const fs::path record = dir / "qzpp";
    ASSERT_TRUE(fs::exists(record));
    const std::string before = slurp(record);
    // A picture of level 1 won: the win would save the next level as the player's.
    const Outcome shot = run(env + kGame + " --screenshot " + (dir / "won.png").string() +
                             " --size 135x240 --level 1 --swipes E");
    ASSERT_EQ(shot.exitCode, 0) << shot.output;
    EXPECT_TRUE(fs::exists(dir / "won.png"));
    EXPECT_EQ(slurp(record), before);
}

}  // namespace

namespace {

// A window that opens on a level of its own plays in a scratch copy of the save folder: quitting
// it does not save the level it showed as the player's. When no copy can be made it is refused.
TEST(GLApp, AWindowThatChoosesItsLevelLeavesThePlayersProgressAlone) {
    const fs::path dir = scratch("app-window-level");
    const fs::path record = dir / "qzpp";
    const std::string env = "BRICKLOOP_DATA_DIR=" + dir.string() + " ";
    // A first run makes the progress record of a fresh player.
    ASSERT_EQ(run(env + kGame + " --headless --frames 2").exitCode, 0);
    const std::string before = slurp(record);
    ASSERT_FALSE(before.empty());
    std::ofstream(dir / "level.txt") << "title Mine\nbricks 9\nmap\n~~~~~~\n~S..W~\n~~~~~~\n";
    for (const std::string& level : {std::string("3"), (dir / "level.txt").string()}) {
        const Outcome r = run(env + kGame + " --size 135x240 --frames 20 --level " + level);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(slurp(record), before) << "--level " << level;
    }
    const Outcome refused = run("TMPDIR=/nonexistent " + env + kGame + " --frames 20 --level 3");
    EXPECT_EQ(refused.exitCode, 1) << refused.output;
    EXPECT_NE(refused.output.find("no scratch copy of the save folder"), std::string::npos)
        << refused.output;
    EXPECT_EQ(slurp(record), before);
}

// SIGTERM (a logout, a kill) closes the window as the player would: the game quits and saves.
TEST(GLApp, TermClosesTheWindowWithItsQuitSave) {
    const fs::path dir = scratch("app-window-term");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 1);
        ::dup2(quiet, 2);
        ::execl(kGame.c_str(), kGame.c_str(), "--size", "135x240", "--data-dir",
                dir.string().c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // The fresh record is saved as soon as the game has read the folder.
    for (int i = 0; i < 600 && !fs::exists(dir / "qzpp"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(fs::exists(dir / "qzpp"));
    const std::string fresh = slurp(dir / "qzpp");
    ::kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    // The quit save stored the quit time: the record is not the fresh one any more.
    EXPECT_NE(slurp(dir / "qzpp"), fresh) << "no quit save";
}

TEST(GLApp, APictureThatCannotBeWrittenIsAnError) {
    const fs::path dir = scratch("app-screenshot-full");
    const Outcome r = run(kGame + " --screenshot /dev/full --size 135x240 --frames 5 --data-dir " +
                          (dir / "data").string());
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("cannot write the picture \"/dev/full\": No space left on device"),
              std::string::npos)
        << r.output;
}

}  // namespace

namespace {

struct Pixels {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

Pixels readPng(const fs::path& file) {
    Pixels p;
    int channels = 0;
    unsigned char* data = stbi_load(file.string().c_str(), &p.width, &p.height, &channels, 3);
    if (data) p.rgb.assign(data, data + static_cast<size_t>(p.width) * p.height * 3);
    stbi_image_free(data);
    return p;
}

// The web page's icons are title pictures the game draws (scripts/web-icons): when the game's
// look or the title levels change, the icons must be made again.
TEST(GLApp, TheWebPagesIconsAreTheTitlePicturesTheGameDrawsNow) {
    const fs::path dir = scratch("app-title-pictures");
    const fs::path icons = fs::path(BRICKLOOP_SOURCE_DIR) / "web" / "icons";
    struct Icon {
        const char* level;
        int size;
        const char* png;
    };
    for (const Icon& icon :
         {Icon{"title.txt", 192, "icon-192.png"}, Icon{"title.txt", 512, "icon-512.png"},
          Icon{"title-maskable.txt", 512, "icon-maskable-512.png"}}) {
        const fs::path drawn = dir / icon.png;
        const std::string size = std::to_string(icon.size);
        const Outcome r = run(kGame + " --screenshot " + drawn.string() + " --title-picture" +
                              " --level " + (icons / icon.level).string() + " --size " + size +
                              "x" + size + " --data-dir " + (dir / "data").string());
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const Pixels now = readPng(drawn);
        const Pixels kept = readPng(icons / icon.png);
        ASSERT_EQ(now.width, icon.size) << icon.png;
        ASSERT_EQ(kept.width, now.width) << icon.png;
        ASSERT_EQ(kept.height, now.height) << icon.png;
        // Other compilers and optimisations may move a pixel's colour by a step or two.
        double difference = 0;
        for (size_t i = 0; i < now.rgb.size(); ++i)
            difference += std::abs(static_cast<int>(now.rgb[i]) - static_cast<int>(kept.rgb[i]));
        difference /= static_cast<double>(now.rgb.size());
        EXPECT_LT(difference, 1.0) << icon.png << " is stale: run scripts/web-icons";
        // No canvas on it: the top-left corner is the sea, not a panel or a text.
        const unsigned char* corner = now.rgb.data();
        EXPECT_GT(corner[2], corner[0] + 60) << icon.png << ": the corner is not the sea's blue";
    }
}

}  // namespace
