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
    // Writes out what each thread left unfinished, as lines of their own.
    ~LineSink() override;

protected:
    int_type overflow(int_type ch) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;

private:
    void Append(const char* s, size_t n);
    void WriteLine(const std::string& line);

    int fd_;
    std::mutex mutex_;
    // The part of a line each thread has written so far: lines of two threads never mix.
    std::map<std::thread::id, std::string> pending_;
};

// Routes the library's error stream through one LineSink on standard error, for the rest of the process.
// Called once at start-up, before any window or audio object exists; later calls do nothing.
void InstallErrorSink();
