// Animation: one animation of an object, its data kept in per-direction lists indexed by direction.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/Sprite.h"

class Animation {
public:
    // Prepares n + 1 directions (0 to n), each holding one placeholder sprite.
    explicit Animation(unsigned n);
    Animation(const Animation& other);
    Animation& operator=(const Animation& other) = default;
    // Moves, like copies, register nothing with the tracer.
    Animation(Animation&& other) noexcept = default;
    Animation& operator=(Animation&& other) noexcept = default;
    ~Animation();

    std::vector<bool> boucle;
    std::vector<float> tempsEntre;
    std::vector<std::vector<Sprite>> sprites;
    std::vector<bool> spritesLoaded;
    std::vector<std::string> images;
    bool typeNormal = true;
};

// The animations of an object. Copies share one list until a copy changes it: only Edit() and the changing calls
// below give that copy a list of its own first (reading, through a const or a non-const list, never copies). So the
// live objects of a scene refer to their description's animations (images, frame times, loops), which nothing changes
// while a game plays, instead of each holding its own sprite lists.
class AnimationList {
public:
    using const_iterator = std::vector<Animation>::const_iterator;

    size_t size() const { return data_ ? data_->size() : 0; }
    bool empty() const { return size() == 0; }
    const Animation& operator[](size_t i) const { return (*data_)[i]; }
    const Animation& back() const { return data_->back(); }
    const_iterator begin() const { return Get().begin(); }
    const_iterator end() const { return Get().end(); }
    // The list itself, read only.
    const std::vector<Animation>& Get() const;
    operator const std::vector<Animation>&() const { return Get(); }
    // The list, to change: copied first when other copies share it.
    std::vector<Animation>& Edit();

    void push_back(const Animation& a) { Edit().push_back(a); }
    void push_back(Animation&& a) { Edit().push_back(std::move(a)); }
    void reserve(size_t n) { Edit().reserve(n); }
    void assign(size_t n, const Animation& a) { Edit().assign(n, a); }
    void clear() { Edit().clear(); }
    AnimationList& operator=(std::initializer_list<Animation> list) {
        Edit().assign(list);
        return *this;
    }

    // Whether both refer to the same list (neither has changed it since one was copied from the other).
    bool SharedWith(const AnimationList& other) const { return data_ && data_ == other.data_; }

private:
    std::shared_ptr<std::vector<Animation>> data_;
};

// The placeholder image of directions that have no sprite yet ("vide.png", read once per process).
const Image* PlaceholderImage();
