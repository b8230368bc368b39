// The library's error stream sink: several threads writing lines piece by piece through one stream, as the main
// thread and the music threads do, give whole lines only, none lost, each thread's in its order.
#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <ostream>
#include <sstream>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/sfml/ErrorSink.h"
#include "support/Process.h"

namespace {

TEST(ErrorSink, ThreadsWritingAtOnceGiveWholeLines) {
    const std::string path = MakeTempDir() + "/err.txt";
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const int kThreads = 8, kLines = 2000;
    {
        LineSink sink(fd);
        std::ostream err(&sink);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&err, t] {
                for (int n = 0; n < kLines; ++n)
                    err << "An internal OpenAL call failed in thread " << t << ", line " << n << '.' << std::endl;
            });
        for (std::thread& th : threads)
            th.join();
        err << "unfinished"; // written out as a line of its own when the sink goes
    }
    close(fd);

    std::istringstream lines(ReadWholeFile(path));
    std::vector<int> next(kThreads, 0);
    std::string line, last;
    int count = 0;
    while (std::getline(lines, line)) {
        last = line;
        if (line == "unfinished")
            continue;
        int t = -1, n = -1;
        char end = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "An internal OpenAL call failed in thread %d, line %d%c", &t, &n, &end), 3)
            << "broken line: " << line;
        ASSERT_EQ(end, '.') << line;
        ASSERT_TRUE(t >= 0 && t < kThreads) << line;
        ASSERT_EQ(n, next[t]++) << "thread " << t << " lost or reordered a line";
        ++count;
    }
    EXPECT_EQ(count, kThreads * kLines);
    EXPECT_EQ(last, "unfinished");
}

// Notices that matter to nobody playing are kept out unless asked for; every other line passes unchanged.
TEST(ErrorSink, LibraryNoiseIsWrittenOnlyWhenShown) {
    const std::string path = MakeTempDir() + "/err.txt";
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    {
        LineSink sink(fd);
        std::ostream err(&sink);
        err << "Setting vertical sync not supported" << std::endl;
        err << "Failed to load image \"a.png\". Reason: Unable to open file" << std::endl;
        sink.ShowNoise(true);
        err << "Setting vertical sync not supported" << std::endl;
    }
    close(fd);
    EXPECT_EQ(ReadWholeFile(path), "Failed to load image \"a.png\". Reason: Unable to open file\n"
                                   "Setting vertical sync not supported\n");
}

} // namespace
