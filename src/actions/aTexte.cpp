// Text action: "EcrireTexte" writes a text over the scene for the current frame.
#include <cmath>
#include <cstdint>

#include "actions/ActionCall.h"
#include "actions/Actions.h"
#include "platform/Text.h"
#include "base/Fallbacks.h"
#include "scene/SceneIG.h"

namespace {
// The default character size of a text, before its own size is set.
constexpr float kDefaultTextSize = 30;

const ActionEntry kTexteActions[] = {
    {"EcrireTexte",
     CallUsual<ActEcrireTexte>,
     {pk::Text, pk::Expression, pk::Expression, pk::Colour, pk::Expression},
     "write the text at (x, y) with that colour and size, for this frame only"},
};
} // namespace

void ActEcrireTexte(SceneIG* scene, std::vector<int>* selection, const CompiledAction& compiled) {
    const ActionCall call(scene, selection, compiled);
    Text text;
    text.str = EvalTxt(compiled.Shown(0), scene, call.List());
    text.size = kDefaultTextSize;
    // y is evaluated before x.
    text.y = ToFloatField(call.EvalParam(2));
    text.x = ToFloatField(call.EvalParam(1));

    // "r;g;b", evaluated blue first; with fewer than three parts the text stays opaque white. The parts are cut
    // and compiled with the events.
    const size_t parts = compiled.Parts(3).size();
    if (parts >= 3) {
        const double bv = call.EvalParam(3, 2);
        const double gv = call.EvalParam(3, 1);
        const double rv = call.EvalParam(3, 0);
        for (double v : {rv, gv, bv})
            if (!(v > -1 && v < 256))
                ReportFallback(Mistake::ColourRange, [&] { return "colour component " + std::to_string(v) + " wraps"; });
        if (parts > 3)
            ReportFallback(Mistake::ColourExtraParts, [&] { return "colour \"" + call.Text(3) + "\": parts after 3"; });
        text.color = Color(ColorComponent(rv), ColorComponent(gv), ColorComponent(bv), 255);
    } else {
        ReportFallback(Mistake::BadColour, [&] { return "colour \"" + call.Text(3) + "\" is drawn white"; });
    }
    text.size = ToFloatField(call.EvalParam(4));
    scene->texts.push_back(text);
}

ActionTable TexteActionTable() {
    return MakeActionTable(kTexteActions);
}
