// A small file system with no space left, for the tests of writes that fail: a tmpfs mounted over a fresh
// directory, then filled. Mounting needs root (or the right to mount); where it cannot be done, Dir() is empty
// and Why() says so.
#pragma once

#include <string>

class FullDisk {
public:
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    // The mounted directory; empty when no file system could be mounted.
    const std::string& Dir() const { return dir_; }
    const std::string& Why() const { return why_; }
    // Takes every block left, so that from now on every write there fails for want of space (files can still
    // be created, empty).
    void Fill();

private:
    std::string dir_, why_;
};
