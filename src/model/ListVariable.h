// ListVariable: named numeric variables of an object or of a live scene. Names may repeat.
#pragma once

#include <string>
#include <vector>

class ListVariable {
public:
    ListVariable();
    ListVariable(const ListVariable& other);
    ListVariable& operator=(const ListVariable& other) = default;
    // Moves, like copies, register nothing with the tracer.
    ListVariable(ListVariable&& other) noexcept = default;
    ListVariable& operator=(ListVariable&& other) noexcept = default;
    ~ListVariable();

    // The index of the first variable of that exact name, or -1.
    int ChercherVariable(const std::string& nom) const;

    std::vector<std::string> noms;
    std::vector<float> valeurs;
};
