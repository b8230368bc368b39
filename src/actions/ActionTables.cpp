// The merged action table: every action family's table, and the lookup of an action by its exact name.
#include <unordered_map>

#include "actions/Actions.h"

std::vector<ActionTable> AllActionTables() {
    return {ObjetActionTable(),  PositionActionTable(), PlansActionTable(), VisibiliteActionTable(),
            ADSActionTable(),    MoveActionTable(),     MusicActionTable(), SceneActionTable(),
            CameraActionTable(), SourisActionTable(),   TimeActionTable(),  VariablesActionTable(),
            TexteActionTable()};
}

const ActionEntry* FindAction(std::string_view name) {
    // Merged once: the tables are static and never change. The names are unique across families.
    static const std::unordered_map<std::string_view, const ActionEntry*> byName = [] {
        std::unordered_map<std::string_view, const ActionEntry*> map;
        for (const ActionTable& t : AllActionTables())
            for (size_t i = 0; i < t.count; ++i)
                map.emplace(t.entries[i].name, &t.entries[i]);
        return map;
    }();
    const auto found = byName.find(name);
    return found == byName.end() ? nullptr : found->second;
}
