// The merged action table over every action family.
#include "events/EventTables.h"

std::vector<ActionTable> AllActionTables() { return {}; }

const ActionEntry* FindAction(std::string_view name) {
    for (const ActionTable& t : AllActionTables())
        for (size_t i = 0; i < t.count; ++i)
            if (t.entries[i].name == name)
                return &t.entries[i];
    return nullptr;
}
