// Splitting outlines into convex pieces the physics engine accepts.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Math.h"
#include "engine/physics/detail/PolygonSplitter.h"

using namespace sd;

namespace {

// Feeds outlines to detail::splitIntoConvexPieces and checks the pieces: usable outlines give
// small, convex, counter-clockwise pieces that add up to the outline's area, flat ones give none,
// and a self-crossing one gives its hull. The helper here places corners evenly on a circle; the
// tests share no state and can run in any order.
std::vector<Vec2> regular(int n, float r) {
    std::vector<Vec2> out;
    for (int i = 0; i < n; ++i) out.push_back(math::direction(360.0f * i / n) * r);
    return out;
}

TEST(PolygonSplitterTest, PiecesAreConvexSmallAndCoverTheOutline) {
    struct Case {
        const char* name;
        std::vector<Vec2> outline;
        float area;  // expected area of the outline
    };
    std::vector<Vec2> clockwiseL{{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}};
    std::vector<Vec2> star;
    for (int i = 0; i < 10; ++i) star.push_back(math::direction(36.0f * i) * (i % 2 ? 0.5f : 1.0f));
    // The centre and each pair of neighbouring corners form a triangle with sides 1.0 and 0.5 and
    // 36 degrees between them, so ten of them give about 1.47.
    const float starArea = 10 * 0.5f * 1.0f * 0.5f * std::sin(36.0f * math::kDegToRad);
    for (const Case& c : {
             Case{"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1.0f},
             Case{"clockwise L", clockwiseL, 3.0f},
             Case{"12-gon", regular(12, 1.0f), 3.0f},
             Case{"star", star, starArea},
             Case{"repeated points",
                  {{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0.5f, 1}, {0, 1}, {0, 0}},
                  1.0f},
         }) {
        // The 12-gon is already convex, so only the limit of 8 corners forces it to be cut.
        auto pieces = detail::splitIntoConvexPieces(c.outline, 8);
        ASSERT_FALSE(pieces.empty()) << c.name;
        float total = 0;
        for (const auto& p : pieces) {
            EXPECT_LE(p.size(), 8u) << c.name;
            EXPECT_GE(p.size(), 3u) << c.name;
            EXPECT_TRUE(detail::isConvex(p)) << c.name;
            EXPECT_GT(detail::signedArea2(p), 0.0f) << c.name;  // counter-clockwise
            // signedArea2 is twice the area, hence the half. Missing pieces would lower the total
            // and overlapping ones would raise it.
            total += detail::signedArea2(p) * 0.5f;
        }
        EXPECT_NEAR(total, c.area, 1e-3f) << c.name;
    }
}

TEST(PolygonSplitterTest, DegenerateOutlinesGiveNoPieces) {
    EXPECT_TRUE(detail::splitIntoConvexPieces({}, 8).empty());
    EXPECT_TRUE(detail::splitIntoConvexPieces({{0, 0}, {1, 1}}, 8).empty());
    EXPECT_TRUE(detail::splitIntoConvexPieces({{0, 0}, {1, 1}, {2, 2}, {3, 3}}, 8).empty());
}

TEST(PolygonSplitterTest, SelfCrossingOutlineFallsBackToItsHull) {
    // A bow tie: its hull is the unit square.
    auto pieces = detail::splitIntoConvexPieces({{0, 0}, {1, 1}, {1, 0}, {0, 1}}, 8);
    // The bow tie's two lobes wind opposite ways and their signed areas cancel to 0, yet it must
    // not be treated as a flat outline.
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_NEAR(detail::signedArea2(pieces[0]) * 0.5f, 1.0f, 1e-5f);
}

}  // namespace
