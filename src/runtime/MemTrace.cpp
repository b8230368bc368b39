// The live-object tracer and its end-of-run report.
#include "runtime/MemTrace.h"

#include <cstdio>
#include <unistd.h>

#include "runtime/Log.h"

// Constructed before any traced object that lives at namespace scope may register.
MemTrace MemTracer __attribute__((init_priority(101)));

void MemTrace::AddObj(const std::string& label, long long address) {
    names.push_back(label);
    addresses.push_back(address);
}

void MemTrace::DelObj(long long address) {
    // The most recent registration first: objects usually die in the reverse order of their birth.
    for (size_t i = addresses.size(); i-- > 0;) {
        if (addresses[i] == address) {
            addresses.erase(addresses.begin() + static_cast<long>(i));
            names.erase(names.begin() + static_cast<long>(i));
            return;
        }
    }
}

void MemTrace::Rapport(bool waitForKey) {
    std::ostream& out = LogStream();
    out << "\nRapport de mémoire" << "\n------------------";
    for (size_t i = 0; i < names.size(); ++i)
        out << "\nUn \"" << names[i] << "\" non libéré ( adresse : " << addresses[i] << ")";
    out << "\n------------------\n\n";
    out.flush();
    if (waitForKey && isatty(STDIN_FILENO)) {
        int c;
        do {
            c = std::getchar();
        } while (c != '\n' && c != EOF);
    }
}
