// The window's sound goes through OpenAL to the system's output: here OpenAL Soft's own "wave"
// output, which writes what it plays to a file, so the test can listen without a sound card.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kGame = std::string(BRICKLOOP_BINARY_DIR) + "/app/brickloop";

// Runs a shell command and appends what it prints, errors included, to output. Returns its exit
// code, or -1 if it could not be started or did not exit normally.
int run(const std::string& command, std::string& output) {
    std::FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return -1;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) output += buf;
    const int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The first channel of a WAV file of 16-bit or 32-bit float samples, and its rate.
std::vector<float> firstChannel(const fs::path& path, int& rate) {
    std::ifstream in(path, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reads little-endian bytes. The casts to unsigned char keep a byte such as 0xff from becoming
    // -1 and filling the upper bits.
    auto u16 = [&](size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(b[at]) |
                                     static_cast<unsigned char>(b[at + 1]) << 8);
    };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    std::vector<float> out;
    unsigned channels = 0, bits = 0;
    // The chunks begin after the 12 bytes of RIFF, size and WAVE. For a missing or empty file the
    // loop does not run and rate keeps the caller's value, 0 in the test, which then fails.
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const size_t size = u32(at + 4);
        if (id == "fmt ") {
            // Offsets count from the chunk's start, so each includes the 8 bytes of name and size:
            // channels are at 2, the rate at 4 and the bits at 14 within the content.
            channels = u16(at + 10);
            rate = static_cast<int>(u32(at + 12));
            bits = u16(at + 22);
        } else if (id == "data" && channels > 0) {
            // Two channels of 16 bits make a frame of 4 bytes. Stepping by whole frames yields the
            // first channel, and the loop also stops at the file's end if the chunk claims more.
            const size_t frame = channels * bits / 8;
            for (size_t i = at + 8; i + frame <= std::min(b.size(), at + 8 + size); i += frame) {
                if (bits == 16) {
                    out.push_back(static_cast<std::int16_t>(u16(i)) / 32768.0f);
                } else {
                    float f;
                    std::memcpy(&f, b.data() + i, 4);
                    out.push_back(f);
                }
            }
        }
        // Chunks are padded to an even length: one of 5 bytes moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return out;
}

TEST(GLSound, TheWindowPlaysTheMusicThroughOpenAl) {
    const fs::path dir = fs::path(BRICKLOOP_BINARY_DIR) / "render-test-pictures" / "sound";
    // Removes an earlier run's out.wav, which could otherwise pass for this run's sound.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The unnamed stream closes at the end of this statement, so the settings are on disk before
    // the game starts.
    std::ofstream(dir / "alsoft.conf")
        << "[general]\ndrivers = wave\n[wave]\nfile = " << (dir / "out.wav").string() << "\n";
    std::string output;
    const int code = run("ALSOFT_CONF=" + (dir / "alsoft.conf").string() + " " + kGame +
                             " --size 135x240 --frames 150 --data-dir " + (dir / "data").string(),
                         output);
    ASSERT_EQ(code, 0) << output;
    EXPECT_EQ(output.find("no sound"), std::string::npos) << output;
    int rate = 0;
    const std::vector<float> left = firstChannel(dir / "out.wav", rate);
    ASSERT_GT(rate, 0);
    ASSERT_GT(left.size(), static_cast<size_t>(rate)) << "at least a second of output";
    // The menu's music: its loudest half second is well above silence.
    const auto window = static_cast<size_t>(rate / 2);
    double sum = 0.0, loudest = 0.0;
    // A sliding sum of squares: each step adds the newest sample and drops the one that left the
    // half second. At a rate of 48000 the window holds 24000 samples.
    for (size_t i = 0; i < left.size(); ++i) {
        sum += double(left[i]) * left[i];
        if (i >= window) sum -= double(left[i - window]) * left[i - window];
        loudest = std::max(loudest, sum);
    }
    // The mean square in decibels, where -45 is an effective level of about 0.0056 of full scale.
    // The floor of 1e-12 turns pure silence into -120 instead of the logarithm of zero.
    EXPECT_GT(10.0 * std::log10(std::max(1e-12, loudest / static_cast<double>(window))), -45.0);
    float peak = 0.0f;
    for (float s : left) peak = std::max(peak, std::fabs(s));
    EXPECT_LT(peak, 0.5f) << "the music alone is quiet";
}

}  // namespace
