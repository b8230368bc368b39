// Shared pieces of the fuzz targets: a silent log, a private working directory, whole-file writes, and the
// small image and sound files the headless games load.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <ostream>
#include <string>
#include <unistd.h>

#include "base/Log.h"

namespace fuzz_support {

// Log lines go nowhere: the targets run millions of inputs, and the log's own code is not what they test.
inline void SilenceLog() {
    static std::ostream nowhere(nullptr);
    SetLogStream(&nowhere);
}

// Standard input from /dev/null, so the end-of-run report of the player never waits for a key, and OpenAL
// plays into nothing.
inline void QuietProcess() {
    const int fd = ::open("/dev/null", O_RDONLY);
    if (fd >= 0) {
        ::dup2(fd, STDIN_FILENO);
        ::close(fd);
    }
    ::setenv("ALSOFT_DRIVERS", "null", 1);
}

// A fresh directory of this process in memory (/dev/shm) when there is one, else under the temporary directory:
// some targets write a file for every input.
inline std::string MakeWorkDir(const char* what) {
    const char* tmp = std::getenv("TMPDIR");
    std::string base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : (tmp && *tmp ? tmp : "/tmp");
    std::string pattern = base + "/ludovant-fuzz-" + what + "-XXXXXX";
    if (!::mkdtemp(&pattern[0])) {
        std::perror("mkdtemp");
        std::abort();
    }
    return pattern;
}

inline void WriteFile(const std::string& path, const std::string& content) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::perror(path.c_str());
        std::abort();
    }
    if (!content.empty())
        std::fwrite(content.data(), 1, content.size(), f);
    std::fclose(f);
}

inline void Le16(std::string& out, unsigned v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>((v >> 8) & 0xff);
}
inline void Le32(std::string& out, unsigned v) {
    Le16(out, v & 0xffff);
    Le16(out, v >> 16);
}

// A mono 16-bit PCM WAV of `frames` silent samples at 8000 Hz.
inline std::string SilentWav(unsigned frames) {
    std::string w = "RIFF";
    Le32(w, 36 + frames * 2);
    w += "WAVEfmt ";
    Le32(w, 16);
    Le16(w, 1);    // PCM
    Le16(w, 1);    // mono
    Le32(w, 8000); // sample rate
    Le32(w, 16000);
    Le16(w, 2);
    Le16(w, 16);
    w += "data";
    Le32(w, frames * 2);
    w.append(frames * 2, '\0');
    return w;
}

} // namespace fuzz_support
