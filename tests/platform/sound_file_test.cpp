// WAV samples as every platform converts them to 16 bits: each stored size, the middle and both ends of the range,
// and 32-bit floats beyond full scale or not numbers at all.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/SoundFile.h"

namespace {

SoundHeader Stored(unsigned bits, bool floating) {
    SoundHeader h;
    h.bits = bits;
    h.floating = floating;
    return h;
}

std::vector<unsigned char> Floats(std::initializer_list<float> values) {
    std::vector<unsigned char> bytes(values.size() * 4);
    std::memcpy(bytes.data(), std::data(values), bytes.size());
    return bytes;
}

TEST(WavSamples, EachStoredSizeGivesItsSixteenMostSignificantBits) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* what;
        SoundHeader header;
        std::vector<unsigned char> stored;
        std::vector<int16_t> expected;
    } cases[] = {
        {"8-bit, unsigned around 128", Stored(8, false), {0, 1, 127, 128, 255}, {-32768, -32512, -256, 0, 32512}},
        {"16-bit", Stored(16, false), {0x00, 0x80, 0xFF, 0xFF, 0x34, 0x12}, {-32768, -1, 0x1234}},
        {"24-bit", Stored(24, false), {0xAB, 0x00, 0x80, 0xCD, 0x34, 0x12}, {-32768, 0x1234}},
        {"32-bit", Stored(32, false), {0x01, 0x02, 0xFF, 0x7F, 0x00, 0x00, 0x00, 0x80}, {32767, -32768}},
        {"float", Stored(32, true), Floats({0.5f, -1.f, 2.f, -7.f, nan, 0.f}), {16383, -32767, 32767, -32767, 0, 0}},
    };
    for (const auto& c : cases) {
        const size_t count = c.stored.size() / (c.header.bits / 8);
        std::vector<int16_t> out(count);
        WavToSamples(c.stored.data(), count, c.header, out.data());
        EXPECT_EQ(out, c.expected) << c.what;
    }
}

} // namespace
