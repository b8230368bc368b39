// Event: conditions and actions of a scene (or a comment or folder marker of the editor). Conditions and
// actions are kept as parallel lists of equal length.
#pragma once

#include <string>
#include <vector>

class Event {
public:
    Event();
    Event(const Event& other);
    Event& operator=(const Event& other) = default;
    // Moves, like copies, register nothing with the tracer.
    Event(Event&& other) noexcept = default;
    Event& operator=(Event&& other) noexcept = default;
    ~Event();

    std::string type = "AND";
    std::vector<std::string> conditions;
    std::vector<bool> conditionsLoc;
    std::vector<bool> conditionsContraire;
    std::vector<std::vector<std::string>> conditionsParametres;
    std::vector<std::string> actions;
    std::vector<bool> actionsLoc;
    std::vector<std::vector<std::string>> actionsParametres;
    int r = 255;
    int v = 255;
    int b = 255;
    std::string com1;
    std::string com2;
};
