// Fuzz target of parameter expressions on a small live scene: EvalExp (OBJ(...) and VAL(...) references, then
// the arithmetic) and EvalTxt (texts with embedded CAL"..." expressions), with and without a selection list.
// The first byte picks the function and the list, and whether the next eight bytes are two values the references
// read (the first object's x and the scene variable score); the rest is the parameter text. An expression's value,
// by its text and compiled with the scene's slots, must be, bit for bit, the value of its text with the references
// written out and parsed: a difference aborts.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "events/Access.h"
#include "events/SceneExpressions.h"
#include "model/Force.h"
#include "base/Random.h"
#include "scene/SceneIG.h"

namespace {

Object Named(const std::string& nom, float x, float y) {
    Object o;
    o.nom = nom;
    o.x = x;
    o.y = y;
    return o;
}

// Objects of repeated and odd names, variables with repeated names, extreme values and a force.
SceneIG& LiveScene() {
    static SceneIG scene;
    static bool ready = false;
    if (!ready) {
        scene.objects.push_back(Named("a", 10, 20));
        scene.objects.push_back(Named("a", -5.5f, 1e30f));
        scene.objects.push_back(Named("b", INFINITY, -0.0f));
        scene.objects.push_back(Named("", 1, 2));
        scene.objects.push_back(Named("a[x]", 3, 4));
        scene.objects[1].variables.noms = {"v", "w", "v"};
        scene.objects[1].variables.valeurs = {1, -2, 3.5f};
        scene.objects[2].variables.noms = {"nan", "big"};
        scene.objects[2].variables.valeurs = {NAN, 3.4e38f};
        scene.objects[0].direc = 7;
        scene.objects[0].sprite = 4000000000u;
        Force f;
        f.x = 3;
        f.y = 4;
        f.CalculAL();
        scene.objects[0].forces.push_back(f);
        scene.variables.noms = {"score", "score", "inf", ""};
        scene.variables.valeurs = {1, 2, -INFINITY, 9};
        scene.data.sourisX = 2147483647;
        scene.data.vueX = 2147483647;
        scene.data.sourisY = -2147483647 - 1;
        scene.data.vueY = -1;
        scene.data.tempsFrame = 1.0f / 60;
        ready = true;
    }
    return scene;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    SceneIG& scene = LiveScene();
    size_t skip = 1;
    float values[2] = {10, 2};
    if ((data[0] & 8) && size >= 9) {
        std::memcpy(values, data + 1, sizeof values);
        skip = 9;
    }
    scene.objects[0].x = values[0];
    scene.variables.valeurs[1] = values[1];
    SeedRng(1);
    const std::string text(reinterpret_cast<const char*>(data + skip), size - skip);
    static const std::vector<int> selection = {4, 1, 1, 0, 2, 3};
    static const std::vector<int> none;
    const std::vector<int>* list = nullptr;
    if (data[0] & 2)
        list = &selection;
    else if (data[0] & 4)
        list = &none;
    if (data[0] & 1) {
        volatile size_t n = EvalTxt(text, &scene, list).size();
        (void)n;
    } else {
        const double compiled = EvalExp(text, &scene, list);
        SeedRng(1);
        const double written = EvalExpSubstituted(text, &scene, list);
        SeedRng(1);
        const double slotted = EvalExp(*CompileExpression(text, &scene), &scene, list);
        if (std::memcmp(&compiled, &written, sizeof compiled) != 0 ||
            std::memcmp(&slotted, &written, sizeof slotted) != 0) {
            std::fprintf(stderr, "'%s' gives %.17g, with the scene's slots %.17g, written out %.17g\n", text.c_str(),
                         compiled, slotted, written);
            std::abort();
        }
    }
    return 0;
}
