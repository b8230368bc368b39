// Where F12's files go: a Ludovant folder of the pictures folder, else ~; names with the date and time that
// overwrite nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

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

// The game's folder (the working directory) is never chosen: a picture left there would be packed and shipped.
TEST(ScreenshotPath, ALudovantFolderInThePicturesFolderThenHome) {
    char previous[4096];
    ASSERT_TRUE(getcwd(previous, sizeof previous));
    struct Saved {
        const char* name;
        bool set;
        std::string value;
    } saved[] = {{"HOME", false, ""}, {"XDG_PICTURES_DIR", false, ""}, {"XDG_CONFIG_HOME", false, ""}};
    for (Saved& v : saved)
        if (const char* value = std::getenv(v.name))
            v.set = true, v.value = value;
    const std::string home = MakeTempDir(), work = MakeTempDir(), xdg = MakeTempDir();
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_PICTURES_DIR");
    unsetenv("XDG_CONFIG_HOME");
    ASSERT_EQ(chdir(work.c_str()), 0);

    // No pictures folder yet: ~/Pictures/Ludovant is made.
    const std::string made = ScreenshotDirectory();
    // The user-dirs file names another pictures folder.
    ASSERT_EQ(mkdir((home + "/.config").c_str(), 0755), 0);
    {
        std::ofstream dirs(home + "/.config/user-dirs.dirs");
        dirs << "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Images\"\n";
    }
    const std::string fromUserDirs = ScreenshotDirectory();
    setenv("XDG_PICTURES_DIR", xdg.c_str(), 1);
    const std::string fromEnvironment = ScreenshotDirectory();
    // A pictures folder that cannot be made (its parent is a file): the home folder.
    const std::string blocked = home + "/blocked";
    { std::ofstream(blocked) << "x"; }
    setenv("XDG_PICTURES_DIR", (blocked + "/Pictures").c_str(), 1);
    const std::string fallback = ScreenshotDirectory();
    unsetenv("XDG_PICTURES_DIR");
    unsetenv("HOME");
    const std::string nowhere = ScreenshotDirectory();

    ASSERT_EQ(chdir(previous), 0);
    for (const Saved& v : saved)
        v.set ? setenv(v.name, v.value.c_str(), 1) : unsetenv(v.name);
    EXPECT_EQ(made, home + "/Pictures/Ludovant");
    EXPECT_EQ(fromUserDirs, home + "/Images/Ludovant");
    EXPECT_EQ(fromEnvironment, xdg + "/Ludovant");
    EXPECT_EQ(fallback, home);
    EXPECT_EQ(nowhere, "");
}

} // namespace
