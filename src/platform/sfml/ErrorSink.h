// The sink of the graphics and audio library's error stream: one stream buffer, safe to write from several
// threads at once (the library's music threads write there beside the main thread), that hands over whole
// lines only, each in a single write.
#pragma once

#include <map>
#include <mutex>
#include <streambuf>
#include <string>
#include <thread>

class LineSink : public std::streambuf {
public:
    // Lines go to the file descriptor `fd`, which the sink does not own.
    explicit LineSink(int fd) : fd_(fd) {}
    // Whether the libraries' notices that are no concern of the player's (see IsLibraryNoise) are written.
    void ShowNoise(bool shown);
    // Writes out what each thread left unfinished, as lines of their own.
    ~LineSink() override;

protected:
    int_type overflow(int_type ch) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;

private:
    void Append(const char* s, size_t n);
    void WriteLine(const std::string& line);

    int fd_;
    bool showNoise_ = false;
    std::mutex mutex_;
    // The part of a line each thread has written so far: lines of two threads never mix.
    std::map<std::thread::id, std::string> pending_;
};

// A line of the graphics library that says nothing the player does not already say in its own words, or that
// matters to nobody playing ("Setting vertical sync not supported").
bool IsLibraryNoise(const std::string& line);

// Routes the library's error stream through one LineSink on standard error, for the rest of the process, and
// keeps the libraries' noise out of it: that sink's noise lines, and the audio library's own "AL lib:" lines
// (it says it cannot open a device; the player says so in its own line). The noise is shown when the
// environment variable LUDOVANT_VERBOSE is set (to anything but "" or "0") or when ApplyVerboseOption found
// --verbose. Called once at start-up, before any window or audio object exists; later calls do nothing.
void InstallErrorSink();
// Removes every "--verbose" from the arguments (argv[0] stays) and, when there was one, shows the noise. Called
// before any audio device is opened.
void ApplyVerboseOption(int& argc, char** argv);
