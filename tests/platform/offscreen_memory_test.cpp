// A long rendered headless run keeps flat memory: frames drawn offscreen one after another (each one different, so
// each one is really drawn) do not make the process grow once it has settled. Needs an X display (the test command
// provides Xvfb).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/Image.h"
#include "platform/sfml/OffscreenWindow.h"

namespace {

// The resident memory of this process, in kilobytes.
long ResidentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

TEST(OffscreenMemory, ALongRenderedRunStaysFlat) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer keeps up to 256 MB of freed memory in quarantine: resident memory grows anyway";
#endif
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display (the test command runs the suite under xvfb-run)";
    constexpr unsigned kW = 640, kH = 480;
    constexpr int kSettled = 1000, kFrames = 5000;
    // Growth allowed between the settled frame and the last one: a few pages of the allocator, far below the
    // tens of kilobytes a frame that a run whose drawing is never flushed piles up.
    constexpr long kAllowedKb = 2 * 1024;
    Image image;
    image.Create(32, 32, Color(200, 80, 40, 255));
    OffscreenWindow window(true, 1.0 / 60, {});
    window.Create(kW, kH, "");
    ASSERT_GT(ResidentKb(), 0);
    long settled = 0, peak = 0;
    for (int frame = 1; frame <= kFrames; ++frame) {
        window.SetBackgroundColor(Color(10, 20, 30, 255));
        window.SetView(View(FloatRect{0, 0, static_cast<float>(kW), static_cast<float>(kH)}));
        // Forty sprites moving one pixel a frame: no two frames alike.
        for (int i = 0; i < 40; ++i) {
            Sprite s(&image);
            s.SetPosition(static_cast<float>((frame + i * 16) % kW), static_cast<float>((frame * 3 + i * 11) % kH));
            window.Draw(s);
        }
        window.Display();
        if (frame == kSettled)
            settled = ResidentKb();
        if (frame > kSettled && frame % 100 == 0)
            peak = std::max(peak, ResidentKb());
    }
    EXPECT_EQ(window.DrawnFrames(), kFrames);
    EXPECT_LT(peak - settled, kAllowedKb)
        << "resident memory at frame " << kSettled << ": " << settled << " KB, highest after it: " << peak << " KB";
}

} // namespace
