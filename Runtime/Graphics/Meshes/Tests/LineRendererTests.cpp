// The strip builder's band (widths, colours, texture coordinates, the pinch along the view
// ray, the colour table) and the line renderer's point edits.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Meshes/LineRenderer.h"

namespace
{
constexpr uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    // Red lands in the lowest byte and alpha in the highest, so opaque red is 0xff0000ff. An
    // argument above 255 would spill into the next channel.
    return r | g << 8 | b << 16 | a << 24;
}

// Result of one strip build: two vertices for each point, and the bounds as minimum x, y, z
// followed by maximum x, y, z.
struct Built
{
    std::vector<LineVertex> vertices;
    float bounds[6];
};

Built Build(LineParameters parameters, const std::vector<Vector3f>& points)
{
    Built built;
    // BuildLineStrip writes through a raw pointer, so the vector gets its full size before that
    // pointer is taken; resizing afterwards could leave it dangling.
    built.vertices.resize(points.size() * 2);
    const float inf = std::numeric_limits<float>::infinity();
    // An inverted, empty box: a finite point lies below +infinity and above -infinity, so growing
    // the box by minimum and maximum lets the first point set all six values.
    float start[6] = {inf, inf, inf, -inf, -inf, -inf};
    std::copy(start, start + 6, built.bounds);
    parameters.outVertices = built.vertices.data();
    parameters.outBounds = built.bounds;
    BuildLineStrip(parameters, points.data(), static_cast<int32_t>(points.size()));
    return built;
}

// Three points across the view at depth 5, seen from the origin along +z.
TEST(LineStripTest, WidthsColoursAndTextureCoordinatesRunFromStartToEnd)
{
    LineParameters parameters;
    parameters.startWidth = 1.0f;
    parameters.endWidth = 3.0f;
    parameters.startColor = {Rgba(0, 0, 0, 255)};
    parameters.endColor = {Rgba(255, 255, 255, 255)};
    const Built built = Build(parameters, {{-1, 0, 5}, {0, 0, 5}, {1, 0, 5}});
    ASSERT_EQ(built.vertices.size(), 6u);
    const struct
    {
        // Widths blend from 1 to 3, so the middle point is 2 wide with a half width of 1. Its grey
        // is 255 / 2 = 127.5, rounded to 128.
        float half, u;
        uint32_t color;
    } expected[] = {{0.5f, 0.0f, Rgba(0, 0, 0, 255)},
                    {1.0f, 0.5f, Rgba(128, 128, 128, 255)},
                    {1.5f, 1.0f, Rgba(255, 255, 255, 255)}};
    for (size_t i = 0; i < 3; ++i)
    {
        // Point i owns vertices 2i and 2i + 1. The line runs along x and is viewed along z, so its
        // width opens in y, with the first vertex on the upper side.
        const LineVertex& first = built.vertices[2 * i];
        const LineVertex& second = built.vertices[2 * i + 1];
        EXPECT_FLOAT_EQ(first.position.y - second.position.y, 2.0f * expected[i].half) << i;
        EXPECT_FLOAT_EQ(first.position.x, second.position.x) << i;
        EXPECT_FLOAT_EQ(first.position.z, 5.0f) << i;
        EXPECT_FLOAT_EQ(first.u, expected[i].u) << i;
        EXPECT_FLOAT_EQ(second.u, expected[i].u) << i;
        EXPECT_EQ(first.v, 1.0f);
        EXPECT_EQ(second.v, 0.0f);
        EXPECT_EQ(first.color.rgba, expected[i].color) << i;
    }
    // The bounds enclose the points, not the widened band: y stays 0 although the last pair
    // reaches 1.5 above and below.
    const float bounds[6] = {-1, 0, 5, 1, 0, 5};
    for (int a = 0; a < 6; ++a)
        EXPECT_EQ(built.bounds[a], bounds[a]) << a;
}

TEST(LineStripTest, ASegmentAlongTheViewRayHasNoWidth)
{
    // Both points lie on the view ray, which leaves no sideways direction to widen along, so each
    // pair must share x and y.
    const Built built = Build(LineParameters{}, {{0, 0, 0}, {0, 0, 1}});
    for (size_t i = 0; i < 4; i += 2)
    {
        EXPECT_EQ(built.vertices[i].position.x, built.vertices[i + 1].position.x);
        EXPECT_EQ(built.vertices[i].position.y, built.vertices[i + 1].position.y);
    }
}

// The trail's five colours over three points: head, middle and tail.
TEST(LineStripTest, AColourTableIsSpreadAlongTheStrip)
{
    const ColorRGBA32 table[5] = {{Rgba(255, 0, 0, 255)},
                                  {Rgba(0, 0, 255, 255)},
                                  {Rgba(0, 255, 0, 255)},
                                  {Rgba(255, 255, 255, 255)},
                                  {Rgba(255, 255, 255, 0)}};
    LineParameters parameters;
    parameters.colorTable = table;
    const Built built = Build(parameters, {{-1, 0, 5}, {0, 0, 5}, {1, 0, 5}});
    EXPECT_EQ(built.vertices[0].color.rgba, Rgba(255, 0, 0, 255));
    // The middle point is halfway along, at table entry 2. Its green is expected as 254, not the
    // entry's 255, so the test fixes the exact arithmetic.
    EXPECT_EQ(built.vertices[2].color.rgba, Rgba(0, 254, 0, 255));
    EXPECT_EQ(built.vertices[4].color.rgba, Rgba(255, 255, 255, 0));
}

// The suite's class table gives class 120 to its box renderer: the lines here are made
// directly, outside any game object.
class LineRendererTest : public testing::Test
{
protected:
    LineRenderer& MakeLine()
    {
        m_Line = std::make_unique<LineRenderer>(kMemDefault);
        return *m_Line;
    }
    std::unique_ptr<LineRenderer> m_Line;
};

TEST_F(LineRendererTest, AResetLineRunsFromTheOriginForwardInWhiteWorldSpace)
{
    LineRenderer& line = MakeLine();
    line.Reset();
    ASSERT_EQ(line.GetVertexCount(), 2);
    EXPECT_EQ(line.GetPositions()[1], Vector3f(0, 0, 1));
    EXPECT_TRUE(line.GetUseWorldSpace());
    EXPECT_EQ(line.GetParameters().startColor.rgba, 0xFFFFFFFFu);
    EXPECT_EQ(line.GetParameters().startWidth, 1.0f);
}

TEST_F(LineRendererTest, BadCountsAndIndicesAreLoggedAndStoreNothing)
{
    // One line serves all the cases, so their order matters: the -5 case needs the fresh line
    // without points, where index 0 is out of bounds too, and the one accepted write comes last.
    LineRenderer& line = MakeLine();
    const struct
    {
        int32_t count, index;
        int32_t expectedCount;
        std::vector<std::string> log;
    } cases[] = {
        {-5,
         0,
         0,
         {"LineRenderer.SetVertexCount: Vertex count can't be set to negative value!",
          "LineRenderer.SetPosition index out of bounds!"}},
        {3, 3, 3, {"LineRenderer.SetPosition index out of bounds!"}},
        {3, -1, 3, {"LineRenderer.SetPosition index out of bounds!"}},
        {3, 2, 3, {}},
    };
    for (const auto& c : cases)
    {
        LogCapture log;
        line.SetVertexCount(c.count);
        line.SetPosition(c.index, Vector3f(7, 8, 9));
        EXPECT_EQ(line.GetVertexCount(), c.expectedCount) << c.count << " " << c.index;
        EXPECT_EQ(log.Texts(), c.log) << c.count << " " << c.index;
        for (int32_t i = 0; i < line.GetVertexCount(); ++i)
            EXPECT_EQ(line.GetPositions()[size_t(i)], i == c.index ? Vector3f(7, 8, 9) : Vector3f::zero);
    }
}

TEST_F(LineRendererTest, ColoursArePackedClampedToUnitRange)
{
    LineRenderer& line = MakeLine();
    // 2 becomes 255, -1 becomes 0, and 0.5 gives 127.5, rounded to 128.
    line.SetColors(ColorRGBAf{2.0f, -1.0f, 0.5f, 1.0f}, ColorRGBAf{0, 0, 0, 0});
    EXPECT_EQ(line.GetParameters().startColor.rgba, Rgba(255, 0, 128, 255));
    EXPECT_EQ(line.GetParameters().endColor.rgba, 0u);
}
} // namespace
