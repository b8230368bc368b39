// Files and folders on POSIX systems: open/read, file identity by device and inode, and the program's folder from
// /proc/self/exe.
#include "platform/Files.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool ReadRegularFile(const std::string& path, std::string* content, int* error) {
    // O_NONBLOCK: a named pipe opens at once instead of waiting for a writer, and is then refused below; it
    // changes nothing for a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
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
    if (!S_ISREG(info.st_mode)) {
        *error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        return false;
    }
    content->clear();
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

bool SameRegularFile(const std::string& a, const std::string& b) {
    struct stat first, second;
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && S_ISREG(first.st_mode) &&
           S_ISREG(second.st_mode) && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool IsSpecialFile(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

long ProcessNumber() {
    return static_cast<long>(::getpid());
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
