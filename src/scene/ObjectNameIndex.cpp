// The per-scene name index of live objects: rebuilt from the list when it no longer fits it, updated in place
// when one object is appended or erased.
#include "scene/ObjectNameIndex.h"

#include <algorithm>

#include "model/Object.h"

namespace {
const std::vector<int> kNone;
}

bool ObjectNameIndex::Fits(const std::vector<Object>& objects) const {
    if (data_ != objects.data() || size_ != objects.size())
        return false;
    return objects.empty() || (objects.front().stamp.Get() == firstStamp_ && objects.back().stamp.Get() == lastStamp_);
}

void ObjectNameIndex::Stamp(const std::vector<Object>& objects) {
    data_ = objects.data();
    size_ = objects.size();
    firstStamp_ = objects.empty() ? 0 : objects.front().stamp.Get();
    lastStamp_ = objects.empty() ? 0 : objects.back().stamp.Get();
}

void ObjectNameIndex::Rebuild(const std::vector<Object>& objects) {
    // Lists are emptied, not dropped, so a rebuild reuses their storage.
    for (auto& entry : lists_)
        entry.second.clear();
    for (std::size_t i = 0; i < objects.size(); ++i)
        lists_[objects[i].nom].push_back(static_cast<int>(i));
    Stamp(objects);
}

const std::vector<int>& ObjectNameIndex::Find(const std::vector<Object>& objects, const std::string& nom) {
    if (!Fits(objects))
        Rebuild(objects);
    const auto it = lists_.find(nom);
    return it == lists_.end() ? kNone : it->second;
}

void ObjectNameIndex::Appended(const std::vector<Object>& objects) {
    // Only an index that fitted the list before the append is brought up to date; any other is rebuilt later.
    if (objects.empty() || size_ != objects.size() - 1 ||
        (objects.size() > 1 && objects.front().stamp.Get() != firstStamp_)) {
        size_ = static_cast<std::size_t>(-1);
        return;
    }
    lists_[objects.back().nom].push_back(static_cast<int>(objects.size() - 1));
    Stamp(objects);
}

void ObjectNameIndex::Compacted(const std::vector<Object>& objects, const std::vector<int>& newIndex) {
    // Only an index that fitted the list before the pass is brought up to date (its first object, when it
    // stayed, still bears the same number); any other is rebuilt later.
    if (data_ != objects.data() || size_ != newIndex.size() ||
        (!newIndex.empty() && newIndex[0] == 0 && objects.front().stamp.Get() != firstStamp_)) {
        size_ = static_cast<std::size_t>(-1);
        return;
    }
    for (auto& entry : lists_) {
        std::vector<int>& list = entry.second;
        size_t kept = 0;
        for (const int index : list)
            if (index >= 0 && static_cast<size_t>(index) < newIndex.size() && newIndex[index] >= 0)
                list[kept++] = newIndex[index];
        list.resize(kept);
    }
    Stamp(objects);
}
