// Positions of slotted names in a growing list of names, read incrementally.
#include "scene/NameSlots.h"

// Numbers the requested names and keeps the first and last position of each in a list, reading
// just the entries added since the previous lookup where it can. Slot grows its three containers
// together, so one number indexes both names_ and positions_. Find has CatchUp read new entries,
// then compares the kept positions with the list before answering.
int NameSlots::Slot(const std::string& nom) {
    const auto found = slots_.find(nom);
    if (found != slots_.end())
        return found->second;
    const int slot = static_cast<int>(names_.size());
    slots_.emplace(nom, slot);
    names_.push_back(nom);
    positions_.emplace_back();
    // The names already read were not matched against the new one.
    ReadFromStart();
    return slot;
}

void NameSlots::ReadFromStart() {
    for (Positions& p : positions_)
        p = Positions{};
    read_ = 0;
}

void NameSlots::CatchUp(const std::vector<std::string>& names) {
    if (names.data() != data_ || names.size() < read_) {
        ReadFromStart();
        data_ = names.data();
    }
    for (; read_ < names.size(); ++read_) {
        const auto found = slots_.find(names[read_]);
        if (found == slots_.end())
            continue;
        Positions& p = positions_[static_cast<std::size_t>(found->second)];
        if (p.first < 0)
            p.first = static_cast<int>(read_);
        // Overwritten at each match: a name at 2, 5 and 9 ends with first 2 and last 9.
        p.last = static_cast<int>(read_);
    }
}

const NameSlots::Positions* NameSlots::Find(const std::vector<std::string>& names, int slot) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= positions_.size())
        return nullptr;
    CatchUp(names);
    const Positions& p = positions_[static_cast<std::size_t>(slot)];
    const std::string& nom = names_[static_cast<std::size_t>(slot)];
    if (p.first >= 0 &&
        (names[static_cast<std::size_t>(p.first)] != nom || names[static_cast<std::size_t>(p.last)] != nom)) {
        ReadFromStart();
        CatchUp(names);
    }
    // Points into positions_, so a later Slot call for a new name may invalidate it.
    return &p;
}
