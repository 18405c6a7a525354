// The desktop front end end to end: the game's own binary makes a picture, or says clearly why
// it cannot open a window.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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
