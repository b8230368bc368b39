// Files and folders on POSIX systems: open/read, and the program's folder from /proc/self/exe.
#include "platform/Files.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Reads a whole regular file into a string and finds the running program's folder. A failed read
// returns false with an errno value in *error, which success leaves untouched.
bool ReadRegularFile(const std::string& path, std::string* content, int* error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *error = errno;
        return false;
    }
    struct stat info;
    if (fstat(fd, &info) != 0) {
        *error = errno;
        ::close(fd);
        return false;
    }
    // Opening a directory read-only succeeds, so the type is checked here, before *content is
    // touched.
    if (!S_ISREG(info.st_mode)) {
        *error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        return false;
    }
    content->clear();
    // The size is only a hint: the loop reads until end of file, so a file that grows meanwhile
    // still fits.
    content->reserve(static_cast<size_t>(info.st_size));
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *error = errno;
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        content->append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

const char kPathSeparators[] = "/";

std::string ProgramDirectory() {
    char buf[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf);
    // readlink cuts a long path without an error, so a full buffer counts as failure.
    if (n <= 0 || static_cast<size_t>(n) >= sizeof buf)
        return std::string();
    const std::string path(buf, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    // "/opt/game/run" gives "/opt/game"; "/run" keeps its slash and gives "/".
    return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

std::string FileNameForLog(const std::string& name) {
    return name;
}
