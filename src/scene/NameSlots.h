// Where names stand in a list of names that grows at its end: a scene's timers and its variables, which the
// game creates as it plays. Compiled events hold the slots of the names they read and find their positions
// without comparing the name with each of the list's names.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

// The list changes only by names appended at its end, as the game creates timers and variables (a scene's lists
// and its slots are made anew together). Names appended are found at the next lookup, which reads only the names
// added since the one before. Other changes are noticed where that costs no scan: a list whose storage moved or
// that got shorter is read again from its start, and so is one where the positions kept for the name looked up
// no longer hold it; a list rewritten in place otherwise is not noticed, so whatever rewrites one must make its
// slots anew. A name that stands more than once has its first and last positions; callers that read every
// occurrence look between them.
class NameSlots {
public:
    struct Positions {
        int first = -1; // -1 when no name of the list is the slot's
        int last = -1;
    };

    // The slot of a name, given on first request whether or not the list holds the name.
    int Slot(const std::string& nom);
    // The positions of the slot's name in `names`; nullptr for a slot this registry did not give.
    const Positions* Find(const std::vector<std::string>& names, int slot);

private:
    void ReadFromStart();
    void CatchUp(const std::vector<std::string>& names);

    std::unordered_map<std::string, int> slots_;
    std::vector<std::string> names_; // each slot's name
    std::vector<Positions> positions_;
    const std::string* data_ = nullptr;
    std::size_t read_ = 0; // how many names of the list the positions account for
};
