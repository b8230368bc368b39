// Slots of names in a list that the game grows as it plays (timers, scene variables): through appends, and the
// changes noticed without a scan, a slot's first and last positions are those a scan of the list finds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/NameSlots.h"

namespace {

using Names = std::vector<std::string>;

// The first and last positions of `nom` in `names`, by scanning.
std::pair<int, int> Scan(const Names& names, const std::string& nom) {
    std::pair<int, int> out{-1, -1};
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == nom) {
            if (out.first < 0)
                out.first = static_cast<int>(i);
            out.second = static_cast<int>(i);
        }
    return out;
}

TEST(NameSlots, PositionsFollowTheList) {
    NameSlots slots;
    Names names;
    names.reserve(16); // the storage stays put, so only the incremental reads and the checks are at work
    const std::vector<std::string> watched = {"score", "vies", "t", ""};
    std::vector<int> ids;
    for (const std::string& nom : watched)
        ids.push_back(slots.Slot(nom));
    EXPECT_EQ(slots.Slot("vies"), ids[1]);
    EXPECT_EQ(slots.Find(names, 99), nullptr);
    EXPECT_EQ(slots.Find(names, -1), nullptr);

    struct Step {
        const char* what;
        void (*change)(Names&);
    };
    const Step steps[] = {
        {"empty", [](Names&) {}},
        {"appended",
         [](Names& n) {
             n.insert(n.end(), {"a", "score", "b"});
         }},
        {"appended again, a name twice",
         [](Names& n) {
             n.insert(n.end(), {"vies", "score", ""});
         }},
        {"shortened", [](Names& n) { n.resize(2); }},
        {"appended after it was shortened",
         [](Names& n) {
             n.insert(n.end(), {"t", "vies"});
         }},
        {"moved storage",
         [](Names& n) {
             n.shrink_to_fit();
             n.push_back("vies");
         }},
        {"cleared", [](Names& n) { n.clear(); }},
        {"appended after it was cleared", [](Names& n) { n.push_back("score"); }},
    };
    for (const Step& step : steps) {
        step.change(names);
        for (size_t w = 0; w < watched.size(); ++w) {
            const NameSlots::Positions* p = slots.Find(names, ids[w]);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(std::make_pair(p->first, p->last), Scan(names, watched[w])) << step.what << ": " << watched[w];
        }
    }
    // A slot given after the list was read is matched against the names read before.
    names = {"late", "score", "late"};
    slots.Find(names, ids[0]);
    const NameSlots::Positions* late = slots.Find(names, slots.Slot("late"));
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(std::make_pair(late->first, late->last), std::make_pair(0, 2));
}

} // namespace
