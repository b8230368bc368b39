// Small builders for event-engine tests: events written as tables of conditions and actions, and objects.
#pragma once

#include <string>
#include <vector>

#include "model/Event.h"
#include "model/Object.h"

namespace evtest {

// Turns tables written in braces into model events and objects. MakeEvent spreads each C and A
// over the event's parallel lists, adding one entry to every list of its group, so an index means
// the same condition or action in all of them.
struct C {
    std::string name;
    std::vector<std::string> params;
    bool loc = false;
    bool negated = false;
};

struct A {
    std::string name;
    std::vector<std::string> params;
    bool loc = false;
};

inline Event MakeEvent(const std::string& type, const std::vector<C>& conditions, const std::vector<A>& actions) {
    Event e;
    e.type = type;
    for (const C& c : conditions) {
        e.conditions.push_back(c.name);
        e.conditionsParametres.push_back(c.params);
        e.conditionsLoc.push_back(c.loc);
        e.conditionsContraire.push_back(c.negated);
    }
    for (const A& a : actions) {
        e.actions.push_back(a.name);
        e.actionsParametres.push_back(a.params);
        e.actionsLoc.push_back(a.loc);
    }
    return e;
}

// Fields not set here keep the defaults of Object.
inline Object MakeObject(const std::string& nom, float x, float y = 0) {
    Object o;
    o.nom = nom;
    o.x = x;
    o.y = y;
    return o;
}

} // namespace evtest
