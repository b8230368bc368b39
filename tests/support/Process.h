// Running the project's programs from tests: a child process in a directory, with its output captured.
#pragma once

#include <map>
#include <string>
#include <vector>

struct ProcessResult {
    int status = -1;     // exit status, or -1 when it did not exit normally (signal, timeout)
    int signal = 0;      // the signal that ended it, 0 when it exited (or timed out)
    bool timedOut = false;
    std::string out;     // standard output
    std::string err;     // standard error
};

// Runs `argv` in `dir` with standard input from /dev/null and the extra environment variables given; a name
// given as "-NAME" (any value) is removed from the environment instead.
// `whileRunning`, when set, is called with the child's pid once it has started; the child is killed
// after `timeoutSeconds`.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& dir,
                         const std::map<std::string, std::string>& env = {}, double timeoutSeconds = 60,
                         void (*whileRunning)(int pid, void* user) = nullptr, void* user = nullptr);

// A fresh empty directory under the system's temporary directory.
std::string MakeTempDir();
std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& content);
