/*
 * Feeds NaN coordinates and unusable polygon references to the navigation query and pins what each
 * call answers. A table of lambdas runs the calls over one shared mesh and one shared set of
 * output buffers, and a new call is covered by adding a row with its expected status. The
 * nearest-polygon search stands apart from the table because it answers such input with success
 * and reference 0, not with a failure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "Runtime/NavMesh/Core/Tests/NavMeshTestSupport.h"

namespace
{
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(QueryBadInput, ANonFiniteStartFailsEveryEntryPoint)
{
    QueriedMesh m(Strip3());
    const dtPolyHandle start = m.polyRef(0, 0), end = m.polyRef(0, 2);
    // NaN sits in x alone, so a single non-finite component has to be enough to trigger the
    // answer.
    const float bad[3] = {kNaN, 0, 5}, good[3] = {25, 0, 5}, ext[3] = {kNaN, 1, 1};
    float out[3], t, normal[3], cost;
    float segments[6 * 8];
    dtPolyHandle refs[8];
    uint8_t flags[8];
    uint32_t mask;
    int count = -1;
    // The lambdas capture the mesh and the buffers by reference and overwrite the same outputs row
    // after row, so nothing but the status can be compared after a call.
    const struct
    {
        const char* entry;
        std::function<NavStatus()> call;
        NavStatus expected;
    } cases[] = {
        {"beginPathSearch", [&] { return m.query->beginPathSearch(start, end, bad, good, m.filter); },
         kNavFailure | kNavInvalidParam},
        {"cornerPath",
         [&] { return m.query->cornerPath(bad, good, &start, 1, segments, flags, refs, &count, 8); },
         kNavFailure | kNavInvalidParam},
        {"nearestPointOnPoly", [&] { return m.query->nearestPointOnPoly(start, bad, out); },
         kNavFailure | kNavInvalidParam},
        {"nearestPointOnPolyBoundary", [&] { return m.query->nearestPointOnPolyBoundary(start, bad, out); },
         kNavFailure | kNavInvalidParam},
        {"polyHeight", [&] { return m.query->polyHeight(start, bad, &t); }, kNavFailure | kNavInvalidParam},
        {"castRay",
         [&] { return m.query->castRay(start, bad, good, m.filter, &t, out, normal, refs, &count, 8); },
         kNavFailure | kNavInvalidParam},
        {"castRayWithCost",
         [&]
         { return m.query->castRayWithCost(start, bad, good, m.filter, &t, normal, &mask, &cost, nullptr); },
         kNavFailure | kNavInvalidParam},
        {"slideAlongSurface",
         [&] { return m.query->slideAlongSurface(start, bad, good, m.filter, out, refs, &count, 8); },
         kNavFailure | kNavInvalidParam},
        {"distanceToEdge", [&] { return m.query->distanceToEdge(start, bad, m.filter, &mask, normal, out); },
         kNavFailure},
        {"localNeighbourhood",
         [&] { return m.query->localNeighbourhood(start, bad, 5.0f, m.filter, refs, nullptr, &count, 8); },
         kNavFailure | kNavInvalidParam},
    };
    // The status is compared whole, detail bits included: distanceToEdge has to answer a bare
    // kNavFailure.
    for (const auto& c : cases)
        EXPECT_EQ(c.call(), c.expected) << c.entry;

    // 99 stands in the output beforehand, so the 0 expected below has to be written by the call.
    dtPolyHandle found = 99;
    EXPECT_EQ(m.query->findNearestPoly(bad, good, m.filter, &found, out), kNavSuccess);
    EXPECT_EQ(found, 0u);
    EXPECT_EQ(m.query->findNearestPoly(good, ext, m.filter, &found, out), kNavSuccess);
    EXPECT_EQ(found, 0u);
    // Here the centre is finite and the radius is the NaN.
    EXPECT_EQ(m.query->localNeighbourhood(start, good, kNaN, m.filter, refs, nullptr, &count, 8),
              kNavFailure | kNavInvalidParam);
}

TEST(QueryBadInput, FlagsAndEdgesOfBadReferences)
{
    QueriedMesh m(Strip3());
    EXPECT_EQ(m.query->polyFlags(m.polyRef(0, 1)), 4u);
    // Scripts read this as the hit's mask.
    EXPECT_EQ(m.query->polyFlags(0), 0xFFFFu);
    // Strip3 numbers its polygons 0 to 2, so index 3 is one past the last.
    EXPECT_EQ(m.query->polyFlags(m.polyRef(0, 3)), 0xFFFFu);
    float a[3], b[3];
    // The last edge closes the polygon, from vertex 3 back to vertex 0, hence x 20 first and x 10
    // second. Indices 4 and -1 lie just outside the range 0 to 3.
    EXPECT_TRUE(m.query->edgeVertices(m.polyRef(0, 1), 3, a, b));
    EXPECT_EQ(a[0], 20.0f);
    EXPECT_EQ(b[0], 10.0f);
    EXPECT_FALSE(m.query->edgeVertices(m.polyRef(0, 1), 4, a, b));
    EXPECT_FALSE(m.query->edgeVertices(m.polyRef(0, 1), -1, a, b));
    EXPECT_FALSE(m.query->edgeVertices(0, 0, a, b));
}
} // namespace
