// A small tmpfs mounted for a test and filled up, unmounted at the end.
#include "support/FullDisk.h"

#include <sys/mount.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "support/Process.h"

// Mounts a tmpfs capped at 256 KiB and sets dir_ only once that succeeds, so a non-empty dir_
// tells the destructor there is something to unmount.
FullDisk::FullDisk() {
    const std::string dir = MakeTempDir();
    if (::mount("tmpfs", dir.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k") != 0) {
        why_ = std::string("a small file system cannot be mounted here (") + std::strerror(errno) +
               "; mounting a tmpfs needs root): the full-disk cases are skipped";
        return;
    }
    dir_ = dir;
}

FullDisk::~FullDisk() {
    // MNT_DETACH lets the unmount go through even while a file there is still open.
    if (!dir_.empty())
        ::umount2(dir_.c_str(), MNT_DETACH);
}

void FullDisk::Fill() {
    std::FILE* filler = std::fopen((dir_ + "/filler").c_str(), "wb");
    if (!filler)
        return;
    static const char block[4096] = {};
    // Flushing after each block brings out the no-space error, which could otherwise stay hidden
    // in stdio's buffer; at most 64 blocks of 4096 bytes fit.
    while (std::fwrite(block, 1, sizeof block, filler) == sizeof block && std::fflush(filler) == 0) {
    }
    std::fclose(filler);
}
