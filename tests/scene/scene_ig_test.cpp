// The live scene's per-frame refresh (mouse, camera corner, frame time) and its display order.
#include <gtest/gtest.h>

#include <climits>
#include <limits>

#include "platform/Input.h"
#include "platform/View.h"
#include "scene/SceneIG.h"

namespace {

TEST(SceneIG, CameraCornerIsTruncatedTowardZero) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float left, top;
        int vueX, vueY;
    };
    // Truncation shows on both sides of zero: 100.9 gives 100, -0.5 gives 0 and -1.7 gives -1,
    // where rounding down would give -1 and -2 for the last two. 3e9 is above INT_MAX, and C++
    // leaves a plain cast of it, of an infinity or of a NaN undefined, so the expected INT_MIN
    // pins one result for them all.
    const Case cases[] = {
        {100.9f, -0.5f, 100, 0},
        {-1.7f, 3e9f, -1, INT_MIN},
        {-inf, std::numeric_limits<float>::quiet_NaN(), INT_MIN, INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << ", " << c.top);
        SceneIG scene;
        InputState input;
        input.SetMousePosition(17, -4);
        const View view(FloatRect{c.left, c.top, c.left + 640, c.top + 480});
        scene.MettreAJourDatas(input, view);
        EXPECT_EQ(scene.data.sourisX, 17);
        EXPECT_EQ(scene.data.sourisY, -4);
        EXPECT_EQ(scene.data.vueX, c.vueX);
        EXPECT_EQ(scene.data.vueY, c.vueY);
    }
}

TEST(SceneIG, FrameTimeTakesOffTheCorrectionOnce) {
    SceneIG scene;
    float frameTime = 0;
    float correction = 0.25f;
    scene.MettreAJourTemps(frameTime, correction, 0.3f);
    EXPECT_NEAR(frameTime, 0.05f, 1e-6);
    EXPECT_EQ(scene.data.tempsFrame, frameTime);
    EXPECT_EQ(correction, 0.f);
    // The first call got 0.3 - 0.25 = 0.05 and zeroed the correction through its reference, so the
    // same 0.3 now comes through whole.
    scene.MettreAJourTemps(frameTime, correction, 0.3f);
    EXPECT_EQ(frameTime, 0.3f);
}

TEST(SceneIG, DisplayOrderIsByPlanLowestFirst) {
    SceneIG scene;
    for (int plan : {2, -1, 0, -1}) {
        Object o;
        o.plan = plan;
        scene.objects.push_back(o);
    }
    // The list is not empty beforehand: the entry for object 9 at plan 1 must survive and be
    // sorted in with the scene's four, between object 2 (plan 0) and object 0 (plan 2). Objects 1
    // and 3 share plan -1 and are expected in index order.
    std::vector<PlanObjet> order{PlanObjet{9, 1}};
    scene.OrdreAffichageObjets(order);
    std::vector<int> indices;
    for (const PlanObjet& p : order)
        indices.push_back(p.objectIndex);
    EXPECT_EQ(indices, (std::vector<int>{1, 3, 2, 9, 0}));
}

} // namespace
