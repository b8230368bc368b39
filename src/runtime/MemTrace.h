// MemTrace: the live-object tracer. Traced classes register from their default constructor and withdraw
// from their destructor; the report at the end of the run lists what is still registered.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class MemTrace {
public:
    virtual ~MemTrace() = default;

    void AddObj(const std::string& label, long long address);
    void DelObj(long long address); // an address never registered (a copy) is ignored

    // Prints the report of the objects still registered, then, when `waitForKey` and standard input is a
    // terminal, waits for a key (scripted runs and CI never wait).
    void Rapport(bool waitForKey = true);

    std::vector<std::string> names;
    std::vector<long long> addresses; // wide enough for a pointer on every system
};

extern MemTrace MemTracer;

// The address of an object as the tracer keeps it.
template <class T> long long TraceAddress(const T* object) {
    return reinterpret_cast<std::intptr_t>(object);
}
