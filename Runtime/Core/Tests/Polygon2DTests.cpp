/*
 * Covers a polygon made of several point paths: its default square, setting and resizing paths,
 * refusal of bad indices, and generation from a sprite. Generation goes through a hook, so a fake
 * tracer stands in here; it notes its arguments in a global and writes two known paths, which the
 * polygon then shifts by the offset. The memory labels are checked as well because the way a path
 * is set decides which label it carries.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/Geometry/Polygon2D.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"

// An empty complete type is enough: the fake tracer uses just the object's address.
class Sprite
{
};

namespace
{
using Points = std::vector<std::pair<float, float>>;

// Turns the path into plain pairs, which compare exactly and which the test framework can print on
// failure.
Points PointsOf(const Polygon2D::Path& path)
{
    Points points;
    for (const Vector2f& p : path)
        points.emplace_back(p.x, p.y);
    return points;
}

TEST(Polygon2D, NewPolygonHoldsTheSquare)
{
    const Polygon2D polygon;
    ASSERT_EQ(polygon.GetPathCount(), 1u);
    EXPECT_EQ(PointsOf(polygon.GetPath(0)), (Points{{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}));
    EXPECT_EQ(polygon.GetPath(0).get_memory_label(), kMemDynamicArray);
}

TEST(Polygon2D, PathsAndTheirLabels)
{
    const Vector2f points[] = {{1, 2}, {3, 4}, {5, 6}};
    Polygon2D polygon;
    polygon.SetOnePath(points, 3);
    ASSERT_EQ(polygon.GetPathCount(), 1u);
    EXPECT_EQ(PointsOf(polygon.GetPath(0)), (Points{{1, 2}, {3, 4}, {5, 6}}));
    // Replacing all paths with one gives it the physics label, unlike the default square and the
    // paths made by SetPathCount or SetPath.
    EXPECT_EQ(polygon.GetPath(0).get_memory_label(), kMemPhysics);

    polygon.SetPathCount(3);
    ASSERT_EQ(polygon.GetPathCount(), 3u);
    // Growing keeps the existing path and appends empty ones.
    EXPECT_EQ(polygon.GetPath(0).size(), 3u);
    EXPECT_TRUE(polygon.GetPath(2).empty());
    EXPECT_EQ(polygon.GetPath(2).get_memory_label(), kMemDynamicArray);
    polygon.SetPath(2, points + 1, 2);
    EXPECT_EQ(PointsOf(polygon.GetPath(2)), (Points{{3, 4}, {5, 6}}));

    polygon.SetPathCount(1);
    EXPECT_EQ(polygon.GetPathCount(), 1u);
    polygon.Reset();
    EXPECT_EQ(PointsOf(polygon.GetPath(0)), (Points{{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}));
}

TEST(Polygon2D, SetPathCreatesTheFirstPathAndRefusesOtherIndicesOutsideThePaths)
{
    const Vector2f points[] = {{7, 8}};
    Polygon2D polygon;
    polygon.SetPathCount(0);
    // Index 0 is the one index accepted beyond the current count: on a polygon with no paths it
    // creates the first.
    polygon.SetPath(0, points, 1);
    ASSERT_EQ(polygon.GetPathCount(), 1u);
    EXPECT_EQ(PointsOf(polygon.GetPath(0)), (Points{{7, 8}}));
    EXPECT_EQ(polygon.GetPath(0).get_memory_label(), kMemDynamicArray);

    for (int32_t index : {1, -1})
    {
        // A fresh capture for each index, so the list holds that call's message alone.
        LogCapture capture;
        polygon.SetPath(index, points, 1);
        EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Failed setting path. Index is out of bounds."});
        EXPECT_EQ(polygon.GetPathCount(), 1u);
        EXPECT_EQ(PointsOf(polygon.GetPath(0)), (Points{{7, 8}}));
    }
    LogCapture capture;
    Polygon2D empty;
    empty.SetPathCount(0);
    // Creating on demand stops at index 0; index 1 is refused even when the polygon is empty.
    empty.SetPath(1, points, 1);
    EXPECT_EQ(capture.Count("Failed setting path. Index is out of bounds."), 1);
    EXPECT_EQ(empty.GetPathCount(), 0u);
}

// A stand-in for the sprite subsystem's tracer: records its arguments and adds two paths.
struct OutlineCall
{
    Sprite* sprite = nullptr;
    float detail = 0;
    int32_t alphaTolerance = 0;
    bool holeDetection = false;
    // Starts at 99, a value the tests do not expect, so the check for zero fails if the tracer was
    // never called.
    uint32_t pathsOnEntry = 99;
    int32_t extrude = 99;
};
// A global because the hook is a plain function pointer and has nowhere to carry a context.
OutlineCall g_OutlineCall;

void FakeOutline(Sprite& sprite, float detail, int32_t alphaTolerance, bool holeDetection, Polygon2D& paths,
                 int32_t extrude)
{
    // The path count is read before the lines below change it, so it shows what the polygon handed
    // over.
    g_OutlineCall = {&sprite, detail, alphaTolerance, holeDetection, paths.GetPathCount(), extrude};
    const Vector2f first[] = {{0, 0}, {1, 0}, {1, 1}};
    const Vector2f second[] = {{2, 2}};
    paths.SetPathCount(2);
    paths.SetPath(0, first, 3);
    paths.SetPath(1, second, 1);
}

class GenerateFromSpriteTest : public ::testing::Test
{
protected:
    ScopedHookOverride<SpriteOutlineHooks> outline{{&FakeOutline}};
    Sprite sprite;
    Polygon2D polygon;
};

TEST_F(GenerateFromSpriteTest, ClearsThePathsPassesTheParametersAndOffsetsEveryPoint)
{
    polygon.GenerateFromSprite(sprite, Vector2f(0.5f, -1.0f), 0.25f, 200, true);
    EXPECT_EQ(g_OutlineCall.sprite, &sprite);
    EXPECT_EQ(g_OutlineCall.detail, 0.25f);
    EXPECT_EQ(g_OutlineCall.alphaTolerance, 200);
    EXPECT_TRUE(g_OutlineCall.holeDetection);
    // The polygon began with its default square, so zero means the paths were cleared before the
    // tracer ran.
    EXPECT_EQ(g_OutlineCall.pathsOnEntry, 0u);
    EXPECT_EQ(g_OutlineCall.extrude, 0);
    ASSERT_EQ(polygon.GetPathCount(), 2u);
    // Each point has (0.5, -1) added: (1, 1) becomes (1.5, 0), and (2, 2) in the second path
    // becomes (2.5, 1).
    EXPECT_EQ(PointsOf(polygon.GetPath(0)), (Points{{0.5f, -1}, {1.5f, -1}, {1.5f, 0}}));
    EXPECT_EQ(PointsOf(polygon.GetPath(1)), (Points{{2.5f, 1}}));
}

TEST_F(GenerateFromSpriteTest, ZeroOffsetLeavesThePointsAndNoGeneratorLeavesNoPaths)
{
    polygon.GenerateFromSprite(sprite, Vector2f(0, 0), 0.5f, 10, false);
    EXPECT_EQ(PointsOf(polygon.GetPath(0)), (Points{{0, 0}, {1, 0}, {1, 1}}));
    EXPECT_FALSE(g_OutlineCall.holeDetection);

    outline.Entries().generateSpriteOutline = nullptr;
    polygon.GenerateFromSprite(sprite, Vector2f(1, 1), 0.5f, 10, false);
    // Clearing happens even when no tracer is installed, so the two paths from the previous call
    // are gone.
    EXPECT_EQ(polygon.GetPathCount(), 0u);
}
} // namespace
