// Every action family's table (merged with the conditions' tables by the event engine).
#include "actions/Actions.h"

std::vector<ActionTable> AllActionTables() {
    return {ObjetActionTable(),  PositionActionTable(), PlansActionTable(), VisibiliteActionTable(),
            ADSActionTable(),    MoveActionTable(),     MusicActionTable(), SceneActionTable(),
            CameraActionTable(), SourisActionTable(),   TimeActionTable(),  VariablesActionTable(),
            TexteActionTable()};
}
