// Collision condition: objects of a first name touching objects of a second name, tested pair by pair with
// the pixel-exact collision test. Each pair goes into the kept list as its first object, then its second.
#include "events/ConditionSupport.h"
#include "events/Conditions.h"
#include "motion/Collisions.h"

bool CondCollision(SceneIG* scene, std::vector<int>* selection, int eventIndex, int conditionIndex) {
    const std::string* first = ConditionParam(scene, eventIndex, conditionIndex, 0);
    const std::string* second = ConditionParam(scene, eventIndex, conditionIndex, 1);
    if (!first || !second)
        return false;
    const bool loc = ConditionLoc(scene, eventIndex, conditionIndex);
    const bool negated = ConditionContraire(scene, eventIndex, conditionIndex);
    std::vector<Object>* objects = &scene->objects;

    // Candidates of both names, with the kept list started as the pass list (a copy of the selection when not
    // local) or the fail list (the objects not of the first name, then those not of the second) would be.
    std::vector<int> kept;
    std::vector<int> as;
    std::vector<int> bs;
    if (loc) {
        as = ChercherListObjetTri(objects, *first, selection, &kept);
        bs = ChercherListObjetTri(objects, *second, selection, &kept);
    } else if (negated) {
        as = ChercherListObjetTri(objects, *first, &kept);
        bs = ChercherListObjetTri(objects, *second, &kept);
    } else {
        kept = *selection;
        as = ChercherListObjet(scene, *first);
        bs = ChercherListObjet(scene, *second);
    }

    // Sizes are read once per candidate instead of once per pair. A pair whose boxes do not overlap (the
    // collision test's own first step, with the same strict float comparisons) cannot collide, so the test
    // itself runs only for pairs whose boxes overlap.
    struct Box {
        float x, y, w, h;
    };
    auto boxes = [objects](const std::vector<int>& list) {
        std::vector<Box> out;
        out.reserve(list.size());
        for (int i : list) {
            const Object& o = (*objects)[static_cast<size_t>(i)];
            out.push_back(Box{o.x, o.y, o.GetWidth(), o.GetHeight()});
        }
        return out;
    };
    const std::vector<Box> aBoxes = boxes(as);
    const std::vector<Box> bBoxes = boxes(bs);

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
    *selection = std::move(kept);
    return any;
}

namespace {
const ConditionEntry kCollisionsConditions[] = {
    {"Collision", &cond::Call<CondCollision>, 2},
};
} // namespace

ConditionTable CollisionsConditionTable() {
    return {kCollisionsConditions, std::size(kCollisionsConditions)};
}
