// The synchronised line sink of the library's error stream.
#include "platform/sfml/ErrorSink.h"

#include <SFML/System/Err.hpp>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {
// A line longer than this (a runaway writer that never ends its line) is handed over in pieces of this size,
// so the sink's memory stays bounded.
constexpr size_t kMaxLine = 16384;

// The audio library's log level setting: read when its first device is opened, so it may be set at start-up.
constexpr const char* kAudioLogLevel = "ALSOFT_LOGLEVEL";
[[maybe_unused]] bool g_quietedAudioLog = false; // whether we set it (a user's own setting is left alone)

LineSink* g_sink = nullptr;

bool VerboseEnvironment() {
    const char* v = std::getenv("LUDOVANT_VERBOSE");
    return v && *v && std::strcmp(v, "0") != 0;
}

// The Windows build plays through another audio library, which writes nothing of its own.
void ShowAudioLog(bool shown) {
#ifdef _WIN32
    (void)shown;
#else
    if (!shown && !std::getenv(kAudioLogLevel)) {
        setenv(kAudioLogLevel, "0", 0);
        g_quietedAudioLog = true;
    } else if (shown && g_quietedAudioLog) {
        unsetenv(kAudioLogLevel);
        g_quietedAudioLog = false;
    }
#endif
}
} // namespace

bool IsLibraryNoise(const std::string& line) {
    static const char* const kNoise[] = {"Setting vertical sync not supported"};
    for (const char* noise : kNoise)
        if (line.compare(0, std::strlen(noise), noise) == 0)
            return true;
    return false;
}

void LineSink::ShowNoise(bool shown) {
    std::lock_guard<std::mutex> lock(mutex_);
    showNoise_ = shown;
}

LineSink::~LineSink() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& [thread, text] : pending_)
        if (!text.empty())
            WriteLine(text + "\n");
}

LineSink::int_type LineSink::overflow(int_type ch) {
    if (traits_type::eq_int_type(ch, traits_type::eof()))
        return traits_type::not_eof(ch);
    const char c = traits_type::to_char_type(ch);
    Append(&c, 1);
    return ch;
}

std::streamsize LineSink::xsputn(const char* s, std::streamsize n) {
    if (n > 0)
        Append(s, static_cast<size_t>(n));
    return n;
}

void LineSink::Append(const char* s, size_t n) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto entry = pending_.try_emplace(std::this_thread::get_id()).first;
    std::string& line = entry->second;
    for (size_t i = 0; i < n; ++i) {
        line += s[i];
        if (s[i] == '\n') {
            WriteLine(line);
            line.clear();
        } else if (line.size() >= kMaxLine) {
            WriteLine(line + "\n");
            line.clear();
        }
    }
    if (line.empty())
        pending_.erase(entry); // threads come and go (one per music played): keep only unfinished lines
}

void LineSink::WriteLine(const std::string& line) {
    if (!showNoise_ && IsLibraryNoise(line))
        return;
    size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return; // nowhere to write: the line is dropped, never retried for ever
        done += static_cast<size_t>(n);
    }
}

void InstallErrorSink() {
    // Never destroyed: the library may still write from its own threads and static destructors while the
    // process ends.
    static LineSink* const sink = [] {
        auto* s = new LineSink(STDERR_FILENO);
        sf::err().rdbuf(s);
        return s;
    }();
    g_sink = sink;
    const bool verbose = VerboseEnvironment();
    g_sink->ShowNoise(verbose);
    ShowAudioLog(verbose);
}

void ApplyVerboseOption(int& argc, char** argv) {
    int kept = 1;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--verbose") == 0)
            verbose = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    if (verbose) {
        if (g_sink)
            g_sink->ShowNoise(true);
        ShowAudioLog(true);
    }
}
