// The per-scene name index of live objects: rebuilt from the list when it no longer fits it, updated in place
// when one object is appended or erased.
#include "scene/ObjectNameIndex.h"

#include <algorithm>

#include "model/Object.h"

namespace {
const std::vector<int> kNone;
} // namespace

ObjectNameIndex::ObjectNameIndex() = default;

ObjectNameIndex::ObjectNameIndex(ObjectNameIndex&& other) noexcept
    : slots_(std::move(other.slots_)), lists_(std::move(other.lists_)), slotOf_(std::move(other.slotOf_)),
      data_(other.data_), size_(other.size_) {
    other.slots_.clear();
    other.lists_.clear();
    other.size_ = static_cast<std::size_t>(-1);
}

ObjectNameIndex& ObjectNameIndex::operator=(ObjectNameIndex&& other) noexcept {
    if (this != &other) {
        slots_ = std::move(other.slots_);
        lists_ = std::move(other.lists_);
        slotOf_ = std::move(other.slotOf_);
        data_ = other.data_;
        size_ = other.size_;
        other.slots_.clear();
        other.lists_.clear();
        other.size_ = static_cast<std::size_t>(-1);
    }
    return *this;
}

int ObjectNameIndex::Slot(const std::string& nom) {
    const auto found = slots_.find(nom);
    if (found != slots_.end())
        return found->second;
    const int slot = static_cast<int>(lists_.size());
    slots_.emplace(nom, slot);
    lists_.emplace_back();
    return slot;
}

bool ObjectNameIndex::Fits(const std::vector<Object>& objects) const {
    return data_ == objects.data() && size_ == objects.size();
}

void ObjectNameIndex::Record(const std::vector<Object>& objects) {
    data_ = objects.data();
    size_ = objects.size();
}

void ObjectNameIndex::Rebuild(const std::vector<Object>& objects) {
    // Lists are emptied, not dropped, so a rebuild reuses their storage.
    for (std::vector<int>& list : lists_)
        list.clear();
    slotOf_.resize(objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        slotOf_[i] = Slot(objects[i].nom);
        lists_[static_cast<std::size_t>(slotOf_[i])].push_back(static_cast<int>(i));
    }
    Record(objects);
}

const std::vector<int>& ObjectNameIndex::Find(const std::vector<Object>& objects, const std::string& nom) {
    if (!Fits(objects))
        Rebuild(objects);
    const auto it = slots_.find(nom);
    return it == slots_.end() ? kNone : lists_[static_cast<std::size_t>(it->second)];
}

const std::vector<int>& ObjectNameIndex::Find(const std::vector<Object>& objects, int slot) {
    if (!Fits(objects))
        Rebuild(objects);
    return slot >= 0 && static_cast<std::size_t>(slot) < lists_.size() ? lists_[static_cast<std::size_t>(slot)] : kNone;
}

const std::vector<int>& ObjectNameIndex::SlotsByIndex(const std::vector<Object>& objects) {
    if (!Fits(objects))
        Rebuild(objects);
    return slotOf_;
}

void ObjectNameIndex::Appended(const std::vector<Object>& objects) {
    // Only an index that fitted the list before the append is brought up to date; any other is rebuilt later.
    if (objects.empty() || size_ != objects.size() - 1) {
        size_ = static_cast<std::size_t>(-1);
        return;
    }
    slotOf_.push_back(Slot(objects.back().nom));
    lists_[static_cast<std::size_t>(slotOf_.back())].push_back(static_cast<int>(objects.size() - 1));
    Record(objects);
}

void ObjectNameIndex::Compacted(const std::vector<Object>& objects, const std::vector<int>& newIndex) {
    // Only an index that fitted the list before the pass is brought up to date; any other is rebuilt later.
    if (data_ != objects.data() || size_ != newIndex.size()) {
        size_ = static_cast<std::size_t>(-1);
        return;
    }
    for (std::vector<int>& list : lists_) {
        std::size_t kept = 0;
        for (const int index : list)
            if (index >= 0 && static_cast<std::size_t>(index) < newIndex.size() && newIndex[index] >= 0)
                list[kept++] = newIndex[index];
        list.resize(kept);
    }
    for (std::size_t i = 0; i < newIndex.size(); ++i)
        if (newIndex[i] >= 0)
            slotOf_[static_cast<std::size_t>(newIndex[i])] = slotOf_[i];
    slotOf_.resize(objects.size());
    Record(objects);
}
