/*
 * Generates repeatable random numbers from four 32-bit words of state. Seed() fills the words,
 * NextUInt() advances them, and the integer and float ranges are derived from its output. The
 * static Random functions forward to one shared stream, so each draw there shifts the results of
 * later callers.
 */
#include "engine/math/Random.h"

namespace engine {

namespace {
uint32_t rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}
uint32_t splitmix(uint32_t& state) {
    uint32_t z = (state += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}
constexpr uint32_t kDefaultSeed = 12345;
uint32_t g_runSeed = kDefaultSeed;
RandomStream& shared() {
    static RandomStream s(kDefaultSeed);
    return s;
}
}  // namespace

void RandomStream::Seed(uint32_t seed) {
    uint32_t st = seed;
    // The mixing maps distinct inputs to distinct outputs and the four inputs differ, so at most
    // one word is zero. An all-zero state, which NextUInt() could never leave, cannot arise.
    for (uint32_t& v : s_) v = splitmix(st);
}

uint32_t RandomStream::NextUInt() {
    const uint32_t result = rotl(s_[1] * 5, 7) * 9;
    // Taken before s_[1] changes below; the order of these updates defines the sequence.
    const uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 11);
    return result;
}

int RandomStream::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits because the distance between two ints can exceed the range of int.
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely.
    const uint32_t limit = UINT32_MAX - UINT32_MAX % span;
    uint32_t r;
    // With a span of 10 the limit is 4294967290, so the six draws from there up are redrawn; they
    // would favour remainders 0 to 5.
    do r = NextUInt();
    while (r >= limit);
    return static_cast<int>(static_cast<int64_t>(minInclusive) + r % span);
}

float RandomStream::value() {
    // The top 24 bits fit a float exactly, and the largest, 16777215, gives exactly 1.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float RandomStream::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

void Random::InitState(uint32_t seed) {
    g_runSeed = seed;
    shared().Seed(seed);
}
uint32_t Random::seed() {
    return g_runSeed;
}
int Random::Range(int minInclusive, int maxExclusive) {
    return shared().Range(minInclusive, maxExclusive);
}
float Random::Range(float minInclusive, float maxInclusive) {
    return shared().Range(minInclusive, maxInclusive);
}
float Random::value() {
    return shared().value();
}
uint32_t Random::NextUInt() {
    return shared().NextUInt();
}

}  // namespace engine
