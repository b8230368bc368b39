// Child processes for end-to-end tests.
#include "support/Process.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <signal.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {
std::string ReadFd(const std::string& path) { return ReadWholeFile(path); }
} // namespace

std::string MakeTempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/ludovant-test-XXXXXX";
    // mkdtemp writes the name it chose over the X's in place, so it needs writable characters that
    // end in a null; the string's copy gives both, and the buffer then holds the folder's path.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data()))
        throw std::runtime_error("mkdtemp failed");
    return buf.data();
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteWholeFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary);
    out << content;
}

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& dir,
                         const std::map<std::string, std::string>& env, double timeoutSeconds,
                         void (*whileRunning)(int, void*), void* user) {
    const std::string capture = MakeTempDir();
    // Output goes to files and not to pipes: a child that writes more than a pipe holds would
    // block while the loop below waits for it to end.
    const std::string outPath = capture + "/out", errPath = capture + "/err";
    const pid_t pid = fork();
    if (pid == 0) {
        // _exit leaves without running the exit handlers or flushing the stdio buffers the child
        // inherited from the test process. A status of 126 means the folder could not be entered,
        // 127 that the program could not be started.
        if (chdir(dir.c_str()) != 0)
            _exit(126);
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        // The player keeps the game it was playing in the user's data folder: a child keeps it in a folder of its
        // own, never the person's, unless the test names one.
        setenv("XDG_DATA_HOME", capture.c_str(), 1);
        // Applied after XDG_DATA_HOME is set, so an entry for that name replaces or removes the
        // child's own folder.
        for (const auto& [k, v] : env) {
            if (!k.empty() && k[0] == '-')
                unsetenv(k.c_str() + 1);
            else
                setenv(k.c_str(), v.c_str(), 1);
        }
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    ProcessResult result;
    // The callback runs in this thread and the deadline is taken once it has returned, so its own
    // time is not counted in timeoutSeconds.
    if (whileRunning)
        whileRunning(pid, user);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // This wait blocks until the killed child is reaped, so no zombie stays behind and the
            // output files are read after its end.
            waitpid(pid, &status, 0);
            result.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!result.timedOut && WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    if (!result.timedOut && WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    result.out = ReadFd(outPath);
    result.err = ReadFd(errPath);
    std::remove(outPath.c_str());
    std::remove(errPath.c_str());
    rmdir(capture.c_str());
    return result;
}
