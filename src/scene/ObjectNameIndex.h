// The live objects of a scene by name: for each name, the indices of the objects bearing it in ascending
// order, as a scan of the object list would find them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class Object;

// Kept up to date by the actions that add and remove objects (Appended, Compacted). Any other change of the
// list's length, storage, or first or last object (loading a scene, a test filling the list by hand) is
// noticed at the next lookup, which then rebuilds the index from the list. Object names never change once an
// object is live.
class ObjectNameIndex {
public:
    // The indices of the objects named `nom`, ascending; valid until the object list next changes.
    const std::vector<int>& Find(const std::vector<Object>& objects, const std::string& nom);
    // After one object was appended to `objects`.
    void Appended(const std::vector<Object>& objects);
    // After objects were removed from `objects` in one pass, the others keeping their order: `newIndex` gives,
    // for each index before the pass, the object's index after it, or -1 for a removed object.
    void Compacted(const std::vector<Object>& objects, const std::vector<int>& newIndex);

private:
    bool Fits(const std::vector<Object>& objects) const;
    void Rebuild(const std::vector<Object>& objects);

    std::unordered_map<std::string, std::vector<int>> lists_;
    void Stamp(const std::vector<Object>& objects);

    const Object* data_ = nullptr;
    std::size_t size_ = static_cast<std::size_t>(-1);
    std::uint64_t firstStamp_ = 0, lastStamp_ = 0;
};
