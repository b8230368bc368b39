// The live-object tracer and its end-of-run report.
#include "base/MemTrace.h"

#include <cstdio>
#include <ostream>
#include <unistd.h>

// Keeps registrations in order in one vector, with a map from each address to its latest live
// entry. Entries of the same address are chained through `previous`, so a withdrawal steps back to
// the earlier one; withdrawn entries stay in place, marked dead, until Compact removes them.
void MemTrace::AddObj(const char* label, long long address) {
    const auto found = latest_.find(address);
    entries_.push_back(Entry{label, address, found == latest_.end() ? kNone : found->second, true});
    latest_[address] = entries_.size() - 1;
    ++live_;
}

void MemTrace::DelObj(long long address) {
    const auto found = latest_.find(address);
    if (found == latest_.end())
        return;
    Entry& entry = entries_[found->second];
    entry.live = false;
    --live_;
    if (entry.previous == kNone)
        latest_.erase(found);
    else
        found->second = entry.previous;
    // With 130 entries and 60 live, 70 are dead and compaction runs; the floor of 64 spares short
    // lists.
    if (entries_.size() - live_ > 64 && entries_.size() - live_ > live_)
        Compact();
}

void MemTrace::Compact() {
    size_t kept = 0;
    latest_.clear();
    for (const Entry& entry : entries_) {
        if (!entry.live)
            continue;
        const auto found = latest_.find(entry.address);
        // Indices change as entries move down, so the map and chains are rebuilt on the way.
        // `kept` never passes the entry being read, so no unread entry is overwritten.
        entries_[kept] = Entry{entry.label, entry.address, found == latest_.end() ? kNone : found->second, true};
        latest_[entry.address] = kept;
        ++kept;
    }
    entries_.resize(kept);
}

std::vector<std::string> MemTrace::Names() const {
    std::vector<std::string> names;
    names.reserve(live_);
    for (const Entry& entry : entries_)
        if (entry.live)
            names.emplace_back(entry.label);
    return names;
}

void MemTrace::Rapport(std::ostream& out, bool waitForKey) {
    out << "\nRapport de mémoire" << "\n------------------";
    for (const Entry& entry : entries_)
        if (entry.live)
            out << "\nUn \"" << entry.label << "\" non libéré ( adresse : " << entry.address << ")";
    out << "\n------------------\n\n";
    out.flush();
    if (waitForKey && isatty(STDIN_FILENO)) {
        int c;
        // End of input also ends the wait.
        do {
            c = std::getchar();
        } while (c != '\n' && c != EOF);
    }
}
