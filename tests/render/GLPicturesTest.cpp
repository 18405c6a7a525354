// A loose picture test: a few small renders (270 x 480) of the game's own binary, each halved
// and compared with the picture committed in tests/render/pictures by its mean difference, so
// that a change that breaks the look fails while the small differences of another GL driver do
// not. Halved, the pictures are a quarter of the size to keep, and the drivers' differences along
// the edges average out.
// After a change meant to alter the look, look at the new pictures (the test writes them into
// the build folder and names them) and take them with BRICKLOOP_UPDATE_PICTURES=1.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "render/ImageFile.h"

namespace {

namespace fs = std::filesystem;

const std::string kGame = std::string(BRICKLOOP_BINARY_DIR) + "/app/brickloop";
const fs::path kReferences = fs::path(BRICKLOOP_SOURCE_DIR) / "tests/render/pictures";

// Mean difference per colour channel, 0 to 255, of the halved pictures. Without the sun's
// shadows they differ by 0.9 to 1.6, with a wrong colour or a missing object by more; the same
// moment a frame later (the sea and the tower move on) by 0.1 to 0.8 at full size.
constexpr double kLooseness = 0.75;

struct Shot {
    const char* name;
    const char* options;
};

// Names the shot in test listings instead of its bytes.
void PrintTo(const Shot& shot, std::ostream* out) {
    *out << shot.name;
}

int run(const std::string& command, std::string& output) {
    std::FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return -1;
    std::array<char, 512> buf{};
    while (std::fgets(buf.data(), static_cast<int>(buf.size()), p)) output += buf.data();
    const int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double meanDifference(const render::Picture& a, const render::Picture& b) {
    double sum = 0.0;
    for (size_t i = 0; i < a.rgba.size(); i += 4)
        for (size_t c = 0; c < 3; ++c) sum += std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c]));
    return sum / (static_cast<double>(a.width) * a.height * 3.0);
}

// Each 2 x 2 block of pixels averaged into one.
render::Picture halved(const render::Picture& p) {
    render::Picture h;
    h.width = p.width / 2;
    h.height = p.height / 2;
    h.rgba.resize(static_cast<size_t>(h.width) * static_cast<size_t>(h.height) * 4);
    for (int y = 0; y < h.height; ++y)
        for (int x = 0; x < h.width; ++x)
            for (int c = 0; c < 4; ++c) {
                const int sum = p.at(2 * x, 2 * y)[c] + p.at(2 * x + 1, 2 * y)[c] +
                                p.at(2 * x, 2 * y + 1)[c] + p.at(2 * x + 1, 2 * y + 1)[c];
                h.rgba[(static_cast<size_t>(y) * h.width + x) * 4 + c] =
                    static_cast<uint8_t>((sum + 2) / 4);
            }
    return h;
}

class GLPictures : public testing::TestWithParam<Shot> {};

TEST_P(GLPictures, LookAsTheyDid) {
    const Shot& shot = GetParam();
    const fs::path dir = fs::path(BRICKLOOP_BINARY_DIR) / "render-test-pictures" / "pictures";
    fs::create_directories(dir);
    const fs::path made = dir / (std::string(shot.name) + ".png");
    const fs::path data = dir / (std::string(shot.name) + "-data");
    fs::remove_all(data);
    std::string output;
    ASSERT_EQ(run(kGame + " --screenshot " + made.string() + " --size 270x480 --data-dir " +
                      data.string() + " " + shot.options,
                  output),
              0)
        << output;
    render::Picture full, before;
    std::string error;
    ASSERT_TRUE(render::ImageFile::ReadPng(made.string(), full, &error)) << error;
    const render::Picture now = halved(full);
    const fs::path halfMade = dir / (std::string(shot.name) + "-half.png");
    ASSERT_TRUE(render::ImageFile::WritePng(halfMade.string(), now, &error)) << error;
    const fs::path reference = kReferences / made.filename();
    if (std::getenv("BRICKLOOP_UPDATE_PICTURES")) {
        fs::copy_file(halfMade, reference, fs::copy_options::overwrite_existing);
        GTEST_SKIP() << "took " << reference;
    }
    ASSERT_TRUE(render::ImageFile::ReadPng(reference.string(), before, &error))
        << reference << ": " << error;
    ASSERT_EQ(now.width, before.width);
    ASSERT_EQ(now.height, before.height);
    const double difference = meanDifference(now, before);
    std::printf("%s: mean difference %.3f (at most %.2f)\n", shot.name, difference, kLooseness);
    EXPECT_LE(difference, kLooseness)
        << shot.name << " differs from " << reference << " by " << difference
        << " on average; the new picture is " << made << ", halved " << halfMade
        << " (take it with BRICKLOOP_UPDATE_PICTURES=1 once it looks right)";
}

INSTANTIATE_TEST_SUITE_P(Moments, GLPictures,
                         testing::Values(Shot{"menu", "--level 1 --frames 90"},
                                         Shot{"slide", "--level 20 --swipes 'S W' --frames 84"},
                                         Shot{"pour", "--level 4 --swipes 'N E S W' --frames 400"},
                                         Shot{"fall", "--level 3 --swipes S --frames 100"}),
                         [](const testing::TestParamInfo<Shot>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
