// Object search by exact name: in the whole object list or within an index list, and the sorting variants
// that send the other objects to a second list.
#include <gtest/gtest.h>

#include "events/Chercher.h"
#include "events/EventTestSupport.h"

namespace {

class Chercher : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* n : {"a", "B", "b", "", "b", "ba"})
            objects.push_back(evtest::MakeObject(n, 0));
    }
    std::vector<Object> objects; // 0 "a", 1 "B", 2 "b", 3 "", 4 "b", 5 "ba"
};

TEST_F(Chercher, ExactNamesInIndexOrder) {
    using V = std::vector<int>;
    EXPECT_EQ(ChercherObjet(&objects, "b"), 2);
    EXPECT_EQ(ChercherObjet(&objects, "z"), -1);
    EXPECT_EQ(ChercherObjet(&objects, ""), 3);
    EXPECT_EQ(ChercherListObjet(&objects, "b"), (V{2, 4}));
    EXPECT_EQ(ChercherListObjet(&objects, "A"), V{});
    V others{9};
    EXPECT_EQ(ChercherListObjetTri(&objects, "b", &others), (V{2, 4}));
    EXPECT_EQ(others, (V{9, 0, 1, 3, 5})); // appended to, never cleared
    others.clear();
    EXPECT_EQ(ChercherListObjetTri(&objects, "z", &others), V{});
    EXPECT_EQ(others, (V{0, 1, 2, 3, 4, 5}));
}

TEST_F(Chercher, WithinAListInItsOrderWithRepeats) {
    using V = std::vector<int>;
    const V list{4, 1, 2, 4, 0};
    EXPECT_EQ(ChercherObjet(&objects, "b", &list), 4); // an element of the list, not a position in it
    EXPECT_EQ(ChercherObjet(&objects, "ba", &list), -1);
    EXPECT_EQ(ChercherListObjet(&objects, "b", &list), (V{4, 2, 4}));
    V others;
    EXPECT_EQ(ChercherListObjetTri(&objects, "b", &list, &others), (V{4, 2, 4}));
    EXPECT_EQ(others, (V{1, 0}));
}

} // namespace
