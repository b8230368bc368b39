// Writing a float with six decimals: the characters printf's "%f" gives, ties and signs included.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "base/Numbers.h"

namespace {

std::string Fixed6(float value) {
    char text[128];
    return std::string(text, FormatFixed6(text, text + sizeof text, value));
}

std::string Printf(float value) {
    char text[128];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    return text;
}

} // namespace

TEST(FormatFixed6, WritesWhatPrintfWrites) {
    const float cases[] = {0.0f,
                           -0.0f,
                           12.0f,
                           -3.0f,
                           12.5f,
                           0.1f,
                           -0.1f,
                           1.0f / 3,
                           2.0f / 3,
                           0.0078125f,  // 1/128: its seventh decimal a tie, rounded to the even 0.007812
                           0.0234375f,  // 3/128: a tie rounded up to the even 0.023438
                           -0.0000004f, // rounds to a negative zero
                           0.0000005f,
                           1e-30f,
                           999999.94f,
                           8589934000.0f,
                           8589934592.0f,
                           -16777217.0f,
                           3e38f,
                           -std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::denorm_min(),
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN()};
    for (float value : cases)
        EXPECT_EQ(Printf(value), Fixed6(value)) << value;
    // Every millionth round a few whole numbers, and a sweep of magnitudes.
    for (int base : {0, -1, 7, 4096, -123456})
        for (int k = -2000; k <= 2000; ++k) {
            const float value = static_cast<float>(base) + static_cast<float>(k) * 1e-6f;
            ASSERT_EQ(Printf(value), Fixed6(value)) << value;
        }
    for (float value = 1e-7f; value < 1e10f; value *= 1.37f) {
        ASSERT_EQ(Printf(value), Fixed6(value)) << value;
        ASSERT_EQ(Printf(-value), Fixed6(-value)) << -value;
    }
}
