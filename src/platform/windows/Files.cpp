// Files and folders on Windows: names in the system's code page (the game's own strings are ISO-8859-1, which
// Western Windows reads alike), binary reads, and the program's folder from the module's file name.
#include "platform/Files.h"

#include <windows.h>

#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

bool ReadRegularFile(const std::string& path, std::string* content, int* error) {
    // A folder does not open as a file here; it is reported as POSIX systems report it.
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        *error = EISDIR;
        return false;
    }
    const int fd = ::_open(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0) {
        *error = errno;
        return false;
    }
    struct _stat64 info;
    if (::_fstat64(fd, &info) != 0) {
        *error = errno;
        ::_close(fd);
        return false;
    }
    if (!(info.st_mode & _S_IFREG)) {
        *error = EINVAL;
        ::_close(fd);
        return false;
    }
    content->clear();
    content->reserve(static_cast<size_t>(info.st_size));
    char chunk[65536];
    for (;;) {
        const int n = ::_read(fd, chunk, sizeof chunk);
        if (n < 0) {
            *error = errno;
            ::_close(fd);
            return false;
        }
        if (n == 0)
            break;
        content->append(chunk, static_cast<size_t>(n));
    }
    ::_close(fd);
    return true;
}

namespace {
// The volume and file index of an existing regular file: its identity, whatever the name.
bool FileIdentity(const std::string& path, BY_HANDLE_FILE_INFORMATION* info) {
    const HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool known = GetFileInformationByHandle(file, info) && GetFileType(file) == FILE_TYPE_DISK &&
                       !(info->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    CloseHandle(file);
    return known;
}
} // namespace

bool SameRegularFile(const std::string& a, const std::string& b) {
    BY_HANDLE_FILE_INFORMATION first, second;
    return FileIdentity(a, &first) && FileIdentity(b, &second) &&
           first.dwVolumeSerialNumber == second.dwVolumeSerialNumber && first.nFileIndexHigh == second.nFileIndexHigh &&
           first.nFileIndexLow == second.nFileIndexLow;
}

bool IsSpecialFile(const std::string& path) {
    // NUL, CON and the like are devices; every other name that exists is a file or a folder.
    const HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool special = GetFileType(file) != FILE_TYPE_DISK;
    CloseHandle(file);
    return special;
}

long ProcessNumber() {
    return static_cast<long>(GetCurrentProcessId());
}

const char kPathSeparators[] = "\\/";

std::string ProgramDirectory() {
    char buf[MAX_PATH * 4];
    const DWORD n = GetModuleFileNameA(nullptr, buf, sizeof buf);
    if (n == 0 || n >= sizeof buf)
        return std::string();
    const std::string path(buf, n);
    const size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? std::string() : path.substr(0, separator);
}

std::string FileNameForLog(const std::string& name) {
    const int wide = MultiByteToWideChar(CP_ACP, 0, name.data(), static_cast<int>(name.size()), nullptr, 0);
    if (wide <= 0)
        return name;
    std::wstring utf16(static_cast<size_t>(wide), L'\0');
    MultiByteToWideChar(CP_ACP, 0, name.data(), static_cast<int>(name.size()), utf16.data(), wide);
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), wide, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0)
        return name;
    std::string utf8(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), wide, utf8.data(), bytes, nullptr, nullptr);
    return utf8;
}
