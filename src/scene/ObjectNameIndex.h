// The live objects of a scene by name: for each name, the indices of the objects bearing it in ascending
// order, as a scan of the object list would find them.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

class Object;

// Kept up to date by the actions that add and remove objects (Appended, Compacted). Any other change of the
// list's length or storage (loading a scene, a test filling the list by hand) is noticed at the next lookup, which
// then rebuilds the index from the list; whatever replaces the objects otherwise (the same number in the same
// storage) tells the index with Replaced. Object names never change once an object is live.
//
// Each name the index has met has a slot, a number that stays the name's for the index's life (slots are never
// dropped, a rebuild only empties them): compiled events hold the slots of the names they read, and find the
// name's objects without hashing the name.
class ObjectNameIndex {
public:
    ObjectNameIndex();
    // A moved index keeps its slots; the one moved from starts anew.
    ObjectNameIndex(ObjectNameIndex&& other) noexcept;
    ObjectNameIndex& operator=(ObjectNameIndex&& other) noexcept;
    ObjectNameIndex(const ObjectNameIndex&) = delete;
    ObjectNameIndex& operator=(const ObjectNameIndex&) = delete;

    // The indices of the objects named `nom`, ascending; valid until the object list next changes.
    const std::vector<int>& Find(const std::vector<Object>& objects, const std::string& nom);
    // The same for the name of a slot this index gave.
    const std::vector<int>& Find(const std::vector<Object>& objects, int slot);
    // The name slot of each object, by index; valid until the object list next changes.
    const std::vector<int>& SlotsByIndex(const std::vector<Object>& objects);
    // Whether the object at `index` bears the name of `slot`; an index outside the list is a broken invariant,
    // thrown as std::out_of_range.
    bool Bears(const std::vector<Object>& objects, int index, int slot) {
        return SlotsByIndex(objects).at(static_cast<std::size_t>(index)) == slot;
    }
    // The slot of a name, given on first request whether or not an object bears the name.
    int Slot(const std::string& nom);
    // After the object list was replaced otherwise than by the two below: the next lookup rebuilds the index.
    void Replaced() { size_ = static_cast<std::size_t>(-1); }
    // After one object was appended to `objects`.
    void Appended(const std::vector<Object>& objects);
    // After objects were removed from `objects` in one pass, the others keeping their order: `newIndex` gives,
    // for each index before the pass, the object's index after it, or -1 for a removed object.
    void Compacted(const std::vector<Object>& objects, const std::vector<int>& newIndex);

private:
    bool Fits(const std::vector<Object>& objects) const;
    void Rebuild(const std::vector<Object>& objects);

    // The slot of each name met, and each slot's list (a deque: a new slot leaves the others' lists in place).
    std::unordered_map<std::string, int> slots_;
    std::deque<std::vector<int>> lists_;
    std::vector<int> slotOf_; // each object's name slot, by index
    void Record(const std::vector<Object>& objects);

    const Object* data_ = nullptr;
    std::size_t size_ = static_cast<std::size_t>(-1);
};
