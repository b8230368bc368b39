// Collision condition: objects of a first name touching objects of a second name, tested pair by pair with
// the pixel-exact collision test. Each pair goes into the kept list as its first object, then its second.
#include "events/ConditionSupport.h"
#include "events/Conditions.h"
#include "motion/Collisions.h"

namespace {
struct Box {
    float x, y, w, h;
};

struct Scratch {
    std::vector<int> kept, as, bs;
    std::vector<Box> aBoxes, bBoxes;
};

// The members of `list` named `nom` go to `named`, the others to `others`, in the list's order. Index lists
// come from the event engine, which keeps them consistent with the object list; an element outside it is a
// broken invariant, reported as an out-of-range error by at().
void Sort(const std::vector<Object>& objects, const std::string& nom, const std::vector<int>& list,
          std::vector<int>& named, std::vector<int>& others) {
    for (int index : list)
        (objects.at(static_cast<size_t>(index)).nom == nom ? named : others).push_back(index);
}

// The same over every object of the scene, in index order.
void Sort(const std::vector<Object>& objects, const std::string& nom, std::vector<int>& named,
          std::vector<int>& others) {
    for (size_t i = 0; i < objects.size(); ++i)
        (objects[i].nom == nom ? named : others).push_back(static_cast<int>(i));
}
} // namespace

bool CondCollision(SceneIG* scene, std::vector<int>* selection, int eventIndex, int conditionIndex) {
    const std::string* first = ConditionParam(scene, eventIndex, conditionIndex, 0);
    const std::string* second = ConditionParam(scene, eventIndex, conditionIndex, 1);
    if (!first || !second)
        return false;
    const bool loc = ConditionLoc(scene, eventIndex, conditionIndex);
    const bool negated = ConditionContraire(scene, eventIndex, conditionIndex);
    std::vector<Object>* objects = &scene->objects;

    // The lists keep their storage from call to call (conditions do not run inside one another), so that a
    // frame allocates nothing once they have grown to the scene's size.
    thread_local Scratch scratch;
    std::vector<int>& kept = scratch.kept;
    std::vector<int>& as = scratch.as;
    std::vector<int>& bs = scratch.bs;
    kept.clear();
    as.clear();
    bs.clear();

    // Candidates of both names, with the kept list started as the pass list (a copy of the selection when not
    // local) or the fail list (the objects not of the first name, then those not of the second) would be.
    if (loc) {
        Sort(*objects, *first, *selection, as, kept);
        Sort(*objects, *second, *selection, bs, kept);
    } else if (negated) {
        Sort(*objects, *first, as, kept);
        Sort(*objects, *second, bs, kept);
    } else {
        kept = *selection;
        const std::vector<int>& firsts =
            NamedObjects(scene, CompiledConditionParam(scene, eventIndex, conditionIndex, 0), *first);
        as.assign(firsts.begin(), firsts.end());
        const std::vector<int>& seconds =
            NamedObjects(scene, CompiledConditionParam(scene, eventIndex, conditionIndex, 1), *second);
        bs.assign(seconds.begin(), seconds.end());
    }

    // Sizes are read once per candidate instead of once per pair. A pair whose boxes do not overlap (the
    // collision test's own first step, with the same strict float comparisons) cannot collide, so the test
    // itself runs only for pairs whose boxes overlap.
    auto boxes = [objects](const std::vector<int>& list, std::vector<Box>& out) {
        out.clear();
        for (int i : list) {
            const Object& o = (*objects)[static_cast<size_t>(i)];
            out.push_back(Box{o.x, o.y, o.GetWidth(), o.GetHeight()});
        }
    };
    std::vector<Box>& aBoxes = scratch.aBoxes;
    std::vector<Box>& bBoxes = scratch.bBoxes;
    boxes(as, aBoxes);
    boxes(bs, bBoxes);

    bool any = false;
    for (size_t i = 0; i < as.size(); ++i) {
        const int a = as[i];
        const Box& ab = aBoxes[i];
        for (size_t j = 0; j < bs.size(); ++j) {
            const int b = bs[j];
            const Box& bb = bBoxes[j];
            // An object never collides with itself.
            const bool overlap = ab.y + ab.h > bb.y && ab.x + ab.w > bb.x && bb.x + bb.w > ab.x && bb.y + bb.h > ab.y;
            const bool collide =
                a != b && overlap &&
                CheckCollision(&(*objects)[static_cast<size_t>(a)], &(*objects)[static_cast<size_t>(b)]);
            if (collide != negated) {
                kept.push_back(a);
                kept.push_back(b);
                any = true;
            }
        }
    }
    selection->swap(kept);
    return any;
}

namespace {
const ConditionEntry kCollisionsConditions[] = {
    {"Collision",
     &cond::Call<CondCollision>,
     {pk::Object, pk::Object},
     "objects of the two names touch (pixel-exact); selects both"},
};
} // namespace

ConditionTable CollisionsConditionTable() {
    return {kCollisionsConditions, std::size(kCollisionsConditions)};
}
