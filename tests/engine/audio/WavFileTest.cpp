/*
 * Checks the encoder's bytes field by field, then the writer by comparing the file on disk with
 * the encoder's own output, so the second test leans on the first. Failed writes must return false
 * and leave the system's reason in the error string.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/audio/WavFile.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// Bytes go through unsigned char because a signed char of 0x80 or more would fill the upper bits
// with ones. The lowest byte comes first: 0x22, 0x56, 0, 0 reads as 22050.
std::uint32_t u32(const std::string& b, size_t at) {
    return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8 |
           static_cast<unsigned char>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::int16_t s16(const std::string& b, size_t at) {
    return static_cast<std::int16_t>(static_cast<unsigned char>(b[at]) |
                                     static_cast<unsigned char>(b[at + 1]) << 8);
}

TEST(WavFile, ARecordingIsMono16BitPcmWithSamplesBeyondFullScaleClipped) {
    const std::string b = WavFile::Encode({0.0f, 0.5f, -1.0f, 1.5f, -2.0f}, 22050);
    ASSERT_EQ(b.size(), 44u + 10u);
    EXPECT_EQ(b.substr(0, 4), "RIFF");
    // The size field leaves out the 8 bytes up to its own end: 54 - 8 = 46.
    EXPECT_EQ(u32(b, 4), b.size() - 8);
    EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(u32(b, 16), 16u);
    EXPECT_EQ(s16(b, 20), 1) << "PCM";
    EXPECT_EQ(s16(b, 22), 1) << "mono";
    EXPECT_EQ(u32(b, 24), 22050u);
    EXPECT_EQ(u32(b, 28), 44100u) << "bytes a second";
    EXPECT_EQ(s16(b, 34), 16);
    EXPECT_EQ(b.substr(36, 4), "data");
    EXPECT_EQ(u32(b, 40), 10u);
    EXPECT_EQ(s16(b, 44), 0);
    // 0.5 * 32767 = 16383.5, rounded up; full scale is 32767 both ways, so -32768 is not used.
    EXPECT_EQ(s16(b, 46), 16384);
    EXPECT_EQ(s16(b, 48), -32767);
    EXPECT_EQ(s16(b, 50), 32767);
    EXPECT_EQ(s16(b, 52), -32767);
}

TEST(WavFile, WriteSaysWhyWhenTheFileCannotBeWritten) {
    testing_support::TempDir dir;
    std::string error;
    EXPECT_TRUE(WavFile::Write(dir.file("a.wav"), {0.1f, 0.2f}, 44100, &error)) << error;
    std::ifstream in(dir.file("a.wav"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
              WavFile::Encode({0.1f, 0.2f}, 44100));
    // This Linux device opens normally but refuses the data.
    EXPECT_FALSE(WavFile::Write("/dev/full", std::vector<float>(100000, 0.1f), 44100, &error));
    EXPECT_EQ(error, "No space left on device");
    EXPECT_FALSE(WavFile::Write(dir.file("no/such/folder.wav"), {0.0f}, 44100, &error));
    EXPECT_EQ(error, "No such file or directory");
}

}  // namespace
