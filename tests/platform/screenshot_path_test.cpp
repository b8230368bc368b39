// Where F12's files go: the working directory, else ~/Pictures, else ~; names with the date and time that
// overwrite nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/ScreenshotPath.h"
#include "support/Process.h"

namespace {

TEST(ScreenshotPath, NamedWithTheLocalDateAndTimeNeverOverwriting) {
    setenv("TZ", "UTC", 1);
    tzset();
    const std::string dir = MakeTempDir();
    const std::time_t when = 1797346800; // 2026-12-15 15:00:00 UTC
    EXPECT_EQ(NewScreenshotPath(dir, when), dir + "/ludovant-2026-12-15_15-00-00.png");
    WriteWholeFile(dir + "/ludovant-2026-12-15_15-00-00.png", "x");
    EXPECT_EQ(NewScreenshotPath(dir, when), dir + "/ludovant-2026-12-15_15-00-00-2.png");
    WriteWholeFile(dir + "/ludovant-2026-12-15_15-00-00-2.png", "x");
    EXPECT_EQ(NewScreenshotPath(dir, when), dir + "/ludovant-2026-12-15_15-00-00-3.png");
    EXPECT_EQ(NewScreenshotPath("/", when), "/ludovant-2026-12-15_15-00-00.png");
}

TEST(ScreenshotPath, WorkingDirectoryThenPicturesThenHome) {
    char previous[4096];
    ASSERT_TRUE(getcwd(previous, sizeof previous));
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    const std::string home = MakeTempDir(), work = MakeTempDir();
    setenv("HOME", home.c_str(), 1);

    ASSERT_EQ(chdir(work.c_str()), 0);
    const std::string inWork = ScreenshotDirectory();
    // A working directory that is gone (deleted under the player) is no place for a file.
    ASSERT_EQ(rmdir(work.c_str()), 0);
    const std::string noPictures = ScreenshotDirectory();
    ASSERT_EQ(mkdir((home + "/Pictures").c_str(), 0755), 0);
    const std::string withPictures = ScreenshotDirectory();
    unsetenv("HOME");
    const std::string nowhere = ScreenshotDirectory();

    ASSERT_EQ(chdir(previous), 0);
    if (oldHome)
        setenv("HOME", savedHome.c_str(), 1);
    EXPECT_EQ(inWork, work);
    EXPECT_EQ(noPictures, home);
    EXPECT_EQ(withPictures, home + "/Pictures");
    EXPECT_EQ(nowhere, "");
}

} // namespace
