// ListVariable: named numeric variables of an object or of a live scene. Names may repeat.
#pragma once

#include <string>
#include <vector>

class ListVariable {
public:
    ListVariable();
    // A copy keeps the names and values, not where names were found (see Find).
    ListVariable(const ListVariable& other);
    ListVariable& operator=(const ListVariable& other);
    // Moves, like copies, register nothing with the tracer.
    ListVariable(ListVariable&& other) noexcept = default;
    ListVariable& operator=(ListVariable&& other) noexcept = default;
    ~ListVariable();

    // The index of the first variable of that exact name, or -1.
    int ChercherVariable(const std::string& nom) const;

    // The positions of the first and the last variable named `nom` (both -1 when none), found through `slot`, a
    // number the caller gives that name (the same number for the same name, for as long as the list lives; -1 for
    // none: the list is then scanned). The list remembers where each slot's name stands, so a name is compared
    // with the list's names once: the names appended since are read at the next look, and a list shortened is
    // read anew. The game only appends names; whatever rewrites names in place must assign the list anew (an
    // assigned or copied list remembers nothing). Names between the first and the last may be others'.
    struct Span {
        int first = -1;
        int last = -1;
    };
    Span Find(int slot, const std::string& nom) const {
        if (slot >= 0 && static_cast<size_t>(slot) < kHeld && held_[slot].read == noms.size())
            return held_[slot].span;
        return FindAnew(slot, nom);
    }

    std::vector<std::string> noms;
    std::vector<float> valeurs;

private:
    struct Found {
        Span span;
        size_t read = 0; // how many names of the list the span accounts for
    };
    Span FindAnew(int slot, const std::string& nom) const;
    void Forget() const;
    // By slot: the first slots held in the list itself, beside its names, the others in `more_`.
    static constexpr size_t kHeld = 8;
    mutable Found held_[kHeld];
    mutable std::vector<Found> more_;
};
