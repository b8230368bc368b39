// MemTrace: the live-object tracer. Traced classes register from their default constructor and withdraw
// from their destructor, with the tracer of the run in force (RunTracer(), base/RunContext.h); the report at the
// end of the run lists what is still registered with its tracer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <unordered_map>
#include <vector>

class MemTrace {
public:
    ~MemTrace() = default;

    // `label` is kept as given: a text that lasts as long as the program (a literal).
    void AddObj(const char* label, long long address);
    // Withdraws the latest registration of that address; an address never registered (a copy) is ignored.
    // Neither scans what is registered: a scene that makes and deletes many objects pays the same for each.
    void DelObj(long long address);

    // Prints the report of the objects still registered on `out` (the log), then, when `waitForKey` and standard
    // input is a terminal, waits for a key (scripted runs and CI never wait).
    void Rapport(std::ostream& out, bool waitForKey = true);

    // The labels still registered, in the order they registered.
    std::vector<std::string> Names() const;
    size_t Count() const { return live_; }

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);
    struct Entry {
        const char* label;
        long long address;
        size_t previous; // the earlier live registration of the same address, or kNone
        bool live;
    };
    // Drops withdrawn entries once they outnumber the live ones, keeping the order of the rest.
    void Compact();

    std::vector<Entry> entries_;
    std::unordered_map<long long, size_t> latest_; // address -> its latest live entry
    size_t live_ = 0;
};

// The address of an object as the tracer keeps it.
template <class T> long long TraceAddress(const T* object) {
    return reinterpret_cast<std::intptr_t>(object);
}
