#include <gtest/gtest.h>

#include <cmath>

#include "render/Renderer.h"
#include "render/ShadowMap.h"

namespace {

using engine::Vector3;
using render::Renderer;

TEST(Framing, APortraitScreenSeesTheSameWidthOfTheLevel) {
    // From 45 units up, the width in view at the floor for a few screen shapes.
    auto width = [](float fov, float aspect) {
        return 2.0f * 45.0f * Renderer::TanHalfFieldOfView(fov, aspect) * aspect;
    };
    const float reference = width(36.0f, 9.0f / 16.0f);
    EXPECT_GT(reference, 16.0f);  // the 16 units of a level fit a 9:16 phone
    EXPECT_LT(reference, 18.0f);
    EXPECT_NEAR(width(36.0f, 9.0f / 19.5f), reference, 1e-3f);  // a tall phone
    EXPECT_NEAR(width(36.0f, 9.0f / 21.0f), reference, 1e-3f);
    EXPECT_GT(width(36.0f, 3.0f / 4.0f), reference);  // a tablet sees more, never less
    // The vertical angle is kept on wider screens.
    EXPECT_FLOAT_EQ(Renderer::TanHalfFieldOfView(35.0f, 1.0f), std::tan(17.5f * 3.14159265f / 180));
}

TEST(Framing, TheSunsBoxHoldsWhatIsSeenAndWhatCastsOntoIt) {
    const Vector3 visible[] = {{0, 0, 0},  {20, 0, 0},  {0, 0, 20},  {20, 0, 20},
                               {2, 10, 2}, {18, 10, 2}, {2, 10, 18}, {18, 10, 18}};
    // A tall caster off to the north-west, where the sun comes from.
    const Vector3 cmin{-6, 0, 14}, cmax{-5, 30, 15};
    const render::Mat4 m =
        render::ShadowMap::FitLight(Renderer::TowardsSun(), visible, 8, cmin, cmax, 2048);
    auto inside = [&](const Vector3& p) {
        float c[4];
        m.TransformPoint4(p, c);
        for (int a = 0; a < 3; ++a)
            if (std::fabs(c[a] / c[3]) > 1.0f) return false;
        return true;
    };
    for (const Vector3& p : visible) EXPECT_TRUE(inside(p));
    // The caster's top may lie outside the picture, but never in front of the near plane.
    float c[4];
    m.TransformPoint4(cmax, c);
    EXPECT_GE(c[2] / c[3], -1.0f);
    // The sun is high in the north-west: shadows fall towards the south-east.
    const Vector3 sun = Renderer::TowardsSun();
    EXPECT_LT(sun.x, 0.0f);
    EXPECT_GT(sun.z, 0.0f);
    EXPECT_GT(sun.y, 0.8f);
}

}  // namespace
