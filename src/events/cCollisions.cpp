// Collision condition: objects of a first name touching objects of a second name, tested pair by pair with
// the pixel-exact collision test. Each pair goes into the kept list as its first object, then its second.
#include <algorithm>
#include <cmath>
#include <vector>

#include "events/ConditionSupport.h"
#include "events/Conditions.h"
#include "motion/Collisions.h"

namespace {
struct Box {
    float x, y, w, h;
};

// The cells a box reaches, columns c0 to c1 of rows r0 to r1 (none when c1 < c0).
struct CellRange {
    int c0, c1, r0, r1;
};

struct Scratch {
    std::vector<int> kept, as, bs;
    std::vector<Box> aBoxes, bBoxes;
    std::vector<unsigned char> bSized; // whether a second object's box has its size yet
    // The broad phase's grid: the boxes of each cell, cell after cell, and the boxes found for one object.
    std::vector<int> cellStart, cellBoxes, everywhere, found, seenBy;
    std::vector<CellRange> ranges;
};

// An extent on one axis as the overlap test sees it: from the position to the position plus the size, summed
// in float as the test sums it, whichever way round.
struct Span {
    float low, high;
    explicit Span(float at, float size) {
        const float end = at + size;
        low = std::min(at, end);
        high = std::max(at, end);
    }
};

// A uniform grid over the second objects' boxes. Two boxes that pass the overlap test have spans that meet
// on each axis, at a point whose cell (a monotone function of the point, clamped to the grid) lies in both
// boxes' cell ranges: every overlapping pair meets in some cell, and the pairs that meet are few.
class Grid {
public:
    Grid(const std::vector<Box>& boxes, Scratch& scratch) : scratch_(scratch) {
        // The grid covers the boxes with finite spans; a cell is about the size of a box.
        double minX = 0, maxX = 0, minY = 0, maxY = 0, sizes = 0;
        size_t placed = 0;
        for (const Box& b : boxes) {
            const Span x(b.x, b.w), y(b.y, b.h);
            if (!Finite(x) || !Finite(y))
                continue;
            minX = placed ? std::min<double>(minX, x.low) : x.low;
            maxX = placed ? std::max<double>(maxX, x.high) : x.high;
            minY = placed ? std::min<double>(minY, y.low) : y.low;
            maxY = placed ? std::max<double>(maxY, y.high) : y.high;
            sizes += double(x.high) - x.low + double(y.high) - y.low;
            ++placed;
        }
        originX_ = minX;
        originY_ = minY;
        // At most about four cells a box, whatever their sizes.
        const double most = 4.0 * std::max<size_t>(placed, 1);
        cell_ = std::max({placed ? sizes / (2.0 * placed) : 1.0, 1.0, std::sqrt((maxX - minX) * (maxY - minY) / most)});
        columns_ = static_cast<int>(std::min((maxX - minX) / cell_, most)) + 1;
        rows_ = static_cast<int>(std::min((maxY - minY) / cell_, most)) + 1;
        perCell_ = 1.0 / cell_;
        // Boxes spread over many cells are met by every object instead.
        constexpr long kMostCells = 64;
        std::vector<int>& start = scratch_.cellStart;
        start.assign(static_cast<size_t>(columns_) * rows_ + 1, 0);
        scratch_.everywhere.clear();
        // Each box's cells, found in the first pass (none for a box met everywhere), placed in the second.
        std::vector<CellRange>& ranges = scratch_.ranges;
        ranges.resize(boxes.size());
        for (int pass = 0; pass < 2; ++pass) {
            for (size_t j = 0; j < boxes.size(); ++j) {
                CellRange& range = ranges[j];
                if (pass == 0) {
                    if (!Cells(boxes[j], range.c0, range.c1, range.r0, range.r1) ||
                        long(range.c1 - range.c0 + 1) * (range.r1 - range.r0 + 1) > kMostCells) {
                        scratch_.everywhere.push_back(static_cast<int>(j));
                        range = CellRange{0, -1, 0, -1};
                    }
                }
                const int c0 = range.c0, c1 = range.c1, r0 = range.r0, r1 = range.r1;
                for (int r = r0; r <= r1; ++r)
                    for (int c = c0; c <= c1; ++c) {
                        const size_t cell = static_cast<size_t>(r) * columns_ + c;
                        if (pass == 0)
                            ++start[cell + 1];
                        else
                            scratch_.cellBoxes[static_cast<size_t>(start[cell]++)] = static_cast<int>(j);
                    }
            }
            if (pass == 0) {
                for (size_t c = 1; c < start.size(); ++c)
                    start[c] += start[c - 1];
                scratch_.cellBoxes.resize(static_cast<size_t>(start.back()));
            } else {
                // Each cell's start moved to its end: move them back.
                for (size_t c = start.size() - 1; c > 0; --c)
                    start[c] = start[c - 1];
                start[0] = 0;
            }
        }
        scratch_.seenBy.assign(boxes.size(), -1);
    }

    // The indices of the boxes that may overlap `box`, ascending; `who` tells one query from another.
    const std::vector<int>& Near(const Box& box, int who, size_t count) {
        std::vector<int>& found = scratch_.found;
        found.clear();
        int c0, c1, r0, r1;
        if (!Cells(box, c0, c1, r0, r1)) {
            for (size_t j = 0; j < count; ++j)
                found.push_back(static_cast<int>(j));
            return found;
        }
        if (scratch_.everywhere.empty() && c0 == c1 && r0 == r1) {
            // One cell: its boxes, placed in ascending order, once each.
            const size_t cell = static_cast<size_t>(r0) * columns_ + c0;
            found.assign(scratch_.cellBoxes.begin() + scratch_.cellStart[cell],
                         scratch_.cellBoxes.begin() + scratch_.cellStart[cell + 1]);
            return found;
        }
        for (int j : scratch_.everywhere)
            Take(j, who);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                const size_t cell = static_cast<size_t>(r) * columns_ + c;
                for (int k = scratch_.cellStart[cell]; k < scratch_.cellStart[cell + 1]; ++k)
                    Take(scratch_.cellBoxes[static_cast<size_t>(k)], who);
            }
        std::sort(found.begin(), found.end());
        return found;
    }

private:
    static bool Finite(const Span& s) { return std::isfinite(s.low) && std::isfinite(s.high); }
    void Take(int j, int who) {
        if (scratch_.seenBy[static_cast<size_t>(j)] != who) {
            scratch_.seenBy[static_cast<size_t>(j)] = who;
            scratch_.found.push_back(j);
        }
    }
    // The cell of a point on one axis, clamped to the grid: a monotone function of the point, the same for the boxes
    // and the queries. A product in place of a quotient, and, the negative cells being clamped to 0 anyway, a
    // conversion in place of floor.
    int Index(double at, double origin, int count) const {
        const double cell = (at - origin) * perCell_;
        return !(cell > 0) ? 0 : cell >= count - 1 ? count - 1 : static_cast<int>(cell);
    }
    // The cells a box's spans reach; false when a span is not finite.
    bool Cells(const Box& b, int& c0, int& c1, int& r0, int& r1) const {
        const Span x(b.x, b.w), y(b.y, b.h);
        if (!Finite(x) || !Finite(y))
            return false;
        c0 = Index(x.low, originX_, columns_);
        c1 = Index(x.high, originX_, columns_);
        r0 = Index(y.low, originY_, rows_);
        r1 = Index(y.high, originY_, rows_);
        return true;
    }

    Scratch& scratch_;
    double originX_ = 0, originY_ = 0, cell_ = 1, perCell_ = 1;
    int columns_ = 1, rows_ = 1;
};

// The members of `list` bearing the name of `slot` go to `named`, the others to `others`, in the list's order. Index
// lists come from the event engine, which keeps them consistent with the object list; an element outside it is a
// broken invariant, thrown as an out-of-range error.
void Sort(SceneIG* scene, int slot, const std::vector<int>& list, std::vector<int>& named, std::vector<int>& others) {
    const std::vector<int>& slots = scene->objectNames.SlotsByIndex(scene->objects);
    for (int index : list)
        (slots.at(static_cast<size_t>(index)) == slot ? named : others).push_back(index);
}

// The same over every object of the scene, in index order.
void Sort(SceneIG* scene, int slot, std::vector<int>& named, std::vector<int>& others) {
    const std::vector<int>& slots = scene->objectNames.SlotsByIndex(scene->objects);
    for (size_t i = 0; i < slots.size(); ++i)
        (slots[i] == slot ? named : others).push_back(static_cast<int>(i));
}
} // namespace

bool CondCollision(SceneIG* scene, std::vector<int>* selection, const CompiledCondition& call) {
    const int first = call.Slot(0), second = call.Slot(1);
    const bool loc = call.loc;
    const bool negated = call.negated;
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
        Sort(scene, first, *selection, as, kept);
        Sort(scene, second, *selection, bs, kept);
    } else if (negated) {
        Sort(scene, first, as, kept);
        Sort(scene, second, bs, kept);
    } else {
        kept = *selection;
        const std::vector<int>& firsts = NamedObjects(scene, first);
        as.assign(firsts.begin(), firsts.end());
        const std::vector<int>& seconds = NamedObjects(scene, second);
        bs.assign(seconds.begin(), seconds.end());
    }

    // Negated, every pair that does not touch is kept, so every pair is visited; otherwise, among many pairs,
    // only those a grid finds near are (in the same order: first objects in turn, the second ones ascending). A
    // grid is worth building only for enough first objects to query it: a few go through every second one.
    constexpr size_t kFewPairs = 256;
    constexpr size_t kFewFirsts = 8;
    const bool everyPair = negated || as.size() * bs.size() <= kFewPairs || as.size() <= kFewFirsts;

    // Sizes are read once per candidate instead of once per pair; without a grid, a second object's only when a
    // first box reaches its corner. A pair whose boxes do not overlap (the collision test's own first step, with
    // the same strict float comparisons) cannot collide, so the test itself runs only for pairs whose boxes
    // overlap.
    auto boxes = [objects](const std::vector<int>& list, std::vector<Box>& out, bool sized) {
        out.clear();
        for (int i : list) {
            const Object& o = (*objects)[static_cast<size_t>(i)];
            out.push_back(sized ? Box{o.x, o.y, o.GetWidth(), o.GetHeight()} : Box{o.x, o.y, 0, 0});
        }
    };
    std::vector<Box>& aBoxes = scratch.aBoxes;
    std::vector<Box>& bBoxes = scratch.bBoxes;
    boxes(as, aBoxes, true);
    boxes(bs, bBoxes, !everyPair);
    std::vector<unsigned char>& bSized = scratch.bSized;
    bSized.assign(bs.size(), everyPair ? 0 : 1);

    bool any = false;
    auto test = [&](size_t i, size_t j) {
        const int a = as[i], b = bs[j];
        const Box& ab = aBoxes[i];
        Box& bb = bBoxes[j];
        bool overlap = ab.y + ab.h > bb.y && ab.x + ab.w > bb.x;
        if (overlap && !bSized[j]) {
            const Object& o = (*objects)[static_cast<size_t>(b)];
            bb.w = o.GetWidth();
            bb.h = o.GetHeight();
            bSized[j] = 1;
        }
        overlap = overlap && bb.x + bb.w > ab.x && bb.y + bb.h > ab.y;
        // An object never collides with itself.
        const bool collide = a != b && overlap &&
                             CheckCollision(&(*objects)[static_cast<size_t>(a)], &(*objects)[static_cast<size_t>(b)]);
        if (collide != negated) {
            kept.push_back(a);
            kept.push_back(b);
            any = true;
        }
    };
    if (everyPair) {
        for (size_t i = 0; i < as.size(); ++i)
            for (size_t j = 0; j < bs.size(); ++j)
                test(i, j);
    } else {
        Grid grid(bBoxes, scratch);
        for (size_t i = 0; i < as.size(); ++i)
            for (int j : grid.Near(aBoxes[i], static_cast<int>(i), bs.size()))
                test(i, static_cast<size_t>(j));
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
