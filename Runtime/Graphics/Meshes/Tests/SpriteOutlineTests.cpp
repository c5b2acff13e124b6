/*
 * Checks the tracing of sprite outlines from pixels to paths to triangles. BeginTrace turns the
 * image into a working bitmap of pixel corners, TraceNextPath takes one closed path after another
 * from it, and Generate runs the whole chain, including simplification, growth and clipping;
 * Tessellate then makes a mesh of the result. A path's sign is '+' for an outer border and '-' for
 * a hole. Images come from small predicates, so areas can be worked out by hand, and two property
 * tests compare the fast search structures with plain scans over random input from fixed seeds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Graphics/Meshes/SpriteOutline.h"
#include "Runtime/Graphics/Textures/SpriteTracerHooks.h"

namespace
{
// An image from rows of '#' (opaque) and '.' (clear), top row first.
struct Image
{
    int32_t width = 0;
    int32_t height = 0;
    // Stored row by row: pixel (x, y) is at y * width + x.
    std::vector<ColorRGBA32> pixels;
};

// Takes a plain function pointer, so the lambdas passed in must not capture anything. An opaque
// pixel is 0xFF000000 and a clear one 0.
Image Opaque(int32_t width, int32_t height, bool (*opaque)(int32_t x, int32_t y))
{
    Image image{width, height, std::vector<ColorRGBA32>(static_cast<size_t>(width) * height)};
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            image.pixels[static_cast<size_t>(y) * width + x].rgba = opaque(x, y) ? 0xFF000000u : 0u;
    return image;
}

// Pixels 2..9 opaque on both axes, except the centre 4..7.
Image Ring12()
{
    // An opaque pixel sets its four corners. The outer border runs over corners 2 to 10, giving 8
    // x 8 = 64, while the hole keeps only the unset corners 5 to 7 and so has area 2 x 2 = 4, not
    // 16.
    return Opaque(12, 12,
                  [](int32_t x, int32_t y)
                  {
                      const bool outer = x >= 2 && x <= 9 && y >= 2 && y <= 9;
                      const bool hole = x >= 4 && x <= 7 && y >= 4 && y <= 7;
                      return outer && !hole;
                  });
}

// A disc of radius 6 around pixel (8, 8), border included, so it spans 2 to 14 on both axes.
Image Disc16()
{
    return Opaque(16, 16, [](int32_t x, int32_t y) { return (x - 8) * (x - 8) + (y - 8) * (y - 8) <= 36; });
}

// Half the cross product of two edges; the sign tells the winding. first is the position of the
// triangle's first index and needs two more after it.
float SignedArea(const dynamic_array<Vector2f>& v, const dynamic_array<uint32_t>& indices, size_t first)
{
    const Vector2f& a = v[indices[first]];
    const Vector2f& b = v[indices[first + 1]];
    const Vector2f& c = v[indices[first + 2]];
    return 0.5f * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
}

// Shoelace formula; the modulo closes the path from the last point to the first. For (0,4), (0,0),
// (4,0), (4,4) the terms are 0, 0, 16 and 16, so the area is 16. Reversing the order flips the
// sign, and an empty path gives 0.
float PathArea(const OutlinePoints& points)
{
    float sum = 0.0f;
    for (size_t i = 0; i < points.size(); ++i)
    {
        const OutlinePoint& a = points[i];
        const OutlinePoint& b = points[(i + 1) % points.size()];
        sum += a.x * b.y - a.y * b.x;
    }
    return 0.5f * sum;
}

// Collects every path of an image. With rescan the search restarts from the beginning each time;
// the loop still ends, because a path once found is no longer in the working bitmap.
std::vector<TracedOutline> TraceAll(const Image& image, int32_t extrude, bool rescan)
{
    SpriteOutline outline;
    outline.BeginTrace(image.pixels.data(), image.width, image.height, 0, extrude);
    std::vector<TracedOutline> paths;
    TracedOutline path;
    for (;;)
    {
        if (rescan)
            outline.ResetTraceCursor();
        if (!outline.TraceNextPath(path))
            break;
        // Stores a copy, since path is filled again by the next search.
        paths.push_back(path);
    }
    return paths;
}
} // namespace

TEST(SpriteOutlineTests, OnePixelGrowsIntoAPlusTracedAsOneRegion)
{
    const Image image = Opaque(7, 7, [](int32_t x, int32_t y) { return x == 3 && y == 3; });
    SpriteOutline outline;
    outline.BeginTrace(image.pixels.data(), 7, 7, 0, 1);
    // The plus's five pixels set the corners of each; (2, 2)'s far corner is not one of them.
    const OutlineBitmap& cells = outline.GetWorkingBitmap();
    // With an extrude of 1, pixel (3, 3) also covers its four direct neighbours. Corner (5, 4)
    // belongs to pixel (4, 3) and corner (4, 5) to pixel (3, 4), while no pixel of the plus
    // touches (2, 2) or (5, 5).
    EXPECT_TRUE(cells.Get(3, 2) && cells.Get(2, 3) && cells.Get(5, 4) && cells.Get(4, 5));
    EXPECT_FALSE(cells.Get(2, 2) || cells.Get(5, 5));
    // Traces afresh through TraceAll; the outline above served only to inspect its bitmap.
    const std::vector<TracedOutline> paths = TraceAll(image, 1, false);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0].sign, '+');
    // The walk cuts the plus's four inner corners diagonally: 5 cells and 4 halves.
    EXPECT_FLOAT_EQ(paths[0].area, 7.0f);
    // The area stored by the tracer has to agree with the one computed from the points.
    EXPECT_FLOAT_EQ(PathArea(paths[0].points), 7.0f);
}

TEST(SpriteOutlineTests, OpaqueSquareIsPushedOutAndClippedToTheImage)
{
    const Image image = Opaque(4, 4, [](int32_t, int32_t) { return true; });
    SpriteOutline outline;
    outline.Generate(image.pixels.data(), 4, 4, 0.5f, 0, true, 0);
    ASSERT_EQ(outline.GetPathCount(), 1);
    EXPECT_EQ(outline.GetRawPath(0).GetSign(), '+');
    // The raw path is the traced one, 4 x 4, before it is pushed outwards.
    EXPECT_FLOAT_EQ(outline.GetRawPath(0).GetArea(), 16.0f);
    const OutlinePoints points = outline.GetPath(0);
    // Growth would leave the image on every side, so clipping brings each corner back to the
    // image's own. The order of the points is part of the expectation.
    const std::vector<Vector2f> expected = {{0, 4}, {0, 0}, {4, 0}, {4, 4}};
    ASSERT_EQ(points.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(points[i].x, expected[i].x) << i;
        EXPECT_EQ(points[i].y, expected[i].y) << i;
    }
    Rectf rect;
    ASSERT_TRUE(outline.GetBoundingRect(rect));
    EXPECT_EQ(rect.x, 0.0f);
    EXPECT_EQ(rect.y, 0.0f);
    EXPECT_EQ(rect.width, 4.0f);
    EXPECT_EQ(rect.height, 4.0f);
}

TEST(SpriteOutlineTests, HolesFollowTheReductionAndKeepHoles)
{
    struct Case
    {
        float reduction;
        bool keepHoles;
        const char* signs;
    };
    // The sign string lists the paths in order, so the outer border has to come before its hole. A
    // reduction of -1 asks for the automatic choice, which also drops small holes.
    const Case cases[] = {
        {-1.0f, true, "+"}, // automatic: 4 cells < 144 / 4
        {0.5f, true, "+-"}, // explicit: kept
        {0.5f, false, "+"}, // never without keep holes
        {-1.0f, false, "+"},
    };
    const Image image = Ring12();
    for (const Case& c : cases)
    {
        SpriteOutline outline;
        outline.Generate(image.pixels.data(), 12, 12, c.reduction, 0, c.keepHoles, 0);
        std::string signs;
        for (int32_t i = 0; i < outline.GetPathCount(); ++i)
        {
            const OutlinePath& path = outline.GetRawPath(i);
            signs += path.GetSign();
            EXPECT_FLOAT_EQ(path.GetArea(), path.GetSign() == '+' ? 64.0f : 4.0f);
        }
        EXPECT_EQ(signs, c.signs) << c.reduction << " " << c.keepHoles;
    }
}

TEST(SpriteOutlineTests, ReductionSetsTheVertexBudget)
{
    const Image image = Disc16();
    const std::vector<TracedOutline> traced = TraceAll(image, 0, false);
    ASSERT_EQ(traced.size(), 1u);
    OutlinePath path;
    path.Build(traced[0].points, 16, 16, '-', traced[0].area, 1.0f);
    const size_t n = path.GetPoints().size();
    // At least five points are needed, so that losing one still leaves the floor of four.
    ASSERT_GE(n, 5u);
    // A '-' path is not clipped, so the counts are the collapses' alone.
    path.Simplify(0.0f);
    // Even a reduction of 0 takes one vertex away.
    EXPECT_EQ(path.GetPoints().size(), n - 1);
    // Down to the floor of 4 unless the last collapses would cross the path: a disc stops
    // a little above it.
    path.Simplify(1.0f);
    EXPECT_GE(path.GetPoints().size(), 4u);
    EXPECT_LE(path.GetPoints().size(), 6u);
    path.Simplify(-1.0f);
    // The count rises again after the strong reduction, so each call starts from the built path
    // and not from the previous result. A negative value acts like 0 here.
    EXPECT_EQ(path.GetPoints().size(), n - 1);
}

TEST(SpriteOutlineTests, AutomaticReductionWithoutBudgetKeepsEveryVertex)
{
    // Neither an empty list nor a default path with a second argument of 0 may yield NaN; the
    // comparison with 0 would fail on it.
    EXPECT_EQ(ComputeAutoReduction({}, 100.0f), 0.0f);
    core::vector<OutlinePath> degenerate(1);
    EXPECT_EQ(ComputeAutoReduction(degenerate, 0.0f), 0.0f);
}

TEST(SpriteOutlineTests, RingTessellatesAroundItsHoleInsideTheImage)
{
    // A bigger hole than Ring12's, so that it survives being pushed into itself.
    const Image image = Opaque(16, 16,
                               [](int32_t x, int32_t y)
                               {
                                   const bool outer = x >= 2 && x <= 13 && y >= 2 && y <= 13;
                                   const bool hole = x >= 5 && x <= 10 && y >= 5 && y <= 10;
                                   return outer && !hole;
                               });
    SpriteOutline outline;
    outline.Generate(image.pixels.data(), 16, 16, 0.0f, 0, true, 0);
    ASSERT_EQ(outline.GetPathCount(), 2);
    float expectedArea = 0.0f;
    for (int32_t i = 0; i < outline.GetPathCount(); ++i)
    {
        const OutlinePoints points = outline.GetPath(i);
        // Outer borders add their area and holes subtract it. The absolute value is needed because
        // the direction of a path decides the sign of PathArea.
        expectedArea += std::fabs(PathArea(points)) * (outline.GetRawPath(i).GetSign() == '+' ? 1.0f : -1.0f);
        if (outline.GetRawPath(i).GetSign() == '+')
            for (const OutlinePoint& p : points)
            {
                // Only outer paths are clipped to the image, and their points must end on whole
                // pixel coordinates.
                EXPECT_TRUE(p.x >= 0.0f && p.x <= 16.0f && p.y >= 0.0f && p.y <= 16.0f);
                EXPECT_EQ(p.x, std::floor(p.x));
            }
    }
    dynamic_array<Vector2f> vertices(kMemTempAlloc);
    dynamic_array<uint32_t> indices(kMemTempAlloc);
    outline.Tessellate(vertices, indices);
    ASSERT_FALSE(indices.empty());
    ASSERT_EQ(indices.size() % 3, 0u);
    float area = 0.0f;
    const Vector2f centre(8.0f, 8.0f);
    for (size_t t = 0; t < indices.size(); t += 3)
    {
        area += std::fabs(SignedArea(vertices, indices, t));
        // The hole's centre lies in no triangle.
        int32_t sides = 0;
        // Each edge votes +1 or -1 for the side the centre lies on. Three equal votes, 3 or -3,
        // mean inside, whichever way the triangle winds; outside a triangle the votes are mixed
        // and sum to 1 or -1.
        for (int32_t e = 0; e < 3; ++e)
        {
            const Vector2f& a = vertices[indices[t + e]];
            const Vector2f& b = vertices[indices[t + (e + 1) % 3]];
            sides += (b.x - a.x) * (centre.y - a.y) - (b.y - a.y) * (centre.x - a.x) > 0.0f ? 1 : -1;
        }
        EXPECT_NE(std::abs(sides), 3) << t;
    }
    // Equal sums show that the triangles cover the ring without gaps or overlaps, given that the
    // hole stays free.
    EXPECT_FLOAT_EQ(area, expectedArea);
    // Triangles must share vertices through their indices, so no position may occur twice.
    for (size_t i = 0; i < vertices.size(); ++i)
        for (size_t j = i + 1; j < vertices.size(); ++j)
            EXPECT_FALSE(vertices[i] == vertices[j]) << i << " " << j;
}

TEST(SpriteOutlineTests, OneImageGivesIdenticalPathsAndMeshes)
{
    const Image image = Disc16();
    dynamic_array<Vector2f> vertices[2] = {dynamic_array<Vector2f>(kMemTempAlloc),
                                           dynamic_array<Vector2f>(kMemTempAlloc)};
    dynamic_array<uint32_t> indices[2] = {dynamic_array<uint32_t>(kMemTempAlloc),
                                          dynamic_array<uint32_t>(kMemTempAlloc)};
    OutlinePoints paths[2] = {OutlinePoints(kMemTempAlloc), OutlinePoints(kMemTempAlloc)};
    // Each run uses its own SpriteOutline, so equality cannot come from kept state.
    for (int32_t run = 0; run < 2; ++run)
    {
        SpriteOutline outline;
        outline.Generate(image.pixels.data(), 16, 16, -1.0f, 0, true, 2);
        ASSERT_EQ(outline.GetPathCount(), 1);
        paths[run] = outline.GetPath(0);
        outline.Tessellate(vertices[run], indices[run]);
    }
    // The sizes are compared first because memcmp below reads the same number of bytes from both
    // arrays. Bytes are compared, so even a difference in the last bit of a float counts.
    ASSERT_EQ(paths[0].size(), paths[1].size());
    EXPECT_EQ(std::memcmp(paths[0].data(), paths[1].data(), paths[0].size() * sizeof(OutlinePoint)), 0);
    ASSERT_EQ(vertices[0].size(), vertices[1].size());
    EXPECT_EQ(std::memcmp(vertices[0].data(), vertices[1].data(), vertices[0].size() * sizeof(Vector2f)), 0);
    ASSERT_EQ(indices[0].size(), indices[1].size());
    EXPECT_EQ(std::memcmp(indices[0].data(), indices[1].data(), indices[0].size() * sizeof(uint32_t)), 0);
}

TEST(SpriteOutlineTests, NothingOpaqueLeavesOutputsAlone)
{
    const Image image = Opaque(8, 8, [](int32_t, int32_t) { return false; });
    SpriteOutline outline;
    outline.Generate(image.pixels.data(), 8, 8, -1.0f, 0, true, 1);
    EXPECT_EQ(outline.GetPathCount(), 0);
    dynamic_array<Vector2f> vertices(kMemTempAlloc);
    // A marker that must survive: with no paths, Tessellate neither clears nor extends its
    // outputs.
    vertices.push_back(Vector2f(7.0f, 7.0f));
    dynamic_array<uint32_t> indices(kMemTempAlloc);
    outline.Tessellate(vertices, indices);
    EXPECT_EQ(vertices.size(), 1u);
    Rectf rect;
    // With no points there is no rectangle, and that is reported through the return value.
    EXPECT_FALSE(outline.GetBoundingRect(rect));
}

// Property: the grid hash answers what a linear scan for the first vertex within 1e-5 on both
// axes answers, over clustered corners that straddle cell edges.
TEST(SpriteOutlineTests, CornerIndexMatchesLinearScan)
{
    // The fixed seed makes a failing step repeatable.
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> base(0, 6);
    // On x the clusters are 2e-5 apart and the jitter reaches 1.6e-5, so neighbours overlap:
    // cluster 0 extends to 1.6e-5 and cluster 1 begins at 0.4e-5. On y they are 0.5 apart and stay
    // separate.
    std::uniform_real_distribution<float> jitter(-1.6e-5f, 1.6e-5f);
    dynamic_array<Vector2f> hashed(kMemTempAlloc);
    std::vector<Vector2f> scanned;
    // The index appends new corners to hashed through the reference, so hashed must outlive it.
    OutlineCornerIndex index(hashed);
    for (int32_t i = 0; i < 4000; ++i)
    {
        const Vector2f corner(static_cast<float>(base(random)) * 2e-5f + jitter(random),
                              static_cast<float>(base(random)) * 0.5f + jitter(random));
        // Starts as the next free index and keeps that value when no earlier corner is near
        // enough. Otherwise the lowest matching index wins, and the hash must return the same one
        // even if another corner is closer.
        uint32_t expected = static_cast<uint32_t>(scanned.size());
        for (size_t j = 0; j < scanned.size(); ++j)
            if (std::fabs(scanned[j].x - corner.x) <= 1e-5f && std::fabs(scanned[j].y - corner.y) <= 1e-5f)
            {
                expected = static_cast<uint32_t>(j);
                break;
            }
        // Both lists grow in step, which is what makes their indices comparable.
        if (expected == scanned.size())
            scanned.push_back(corner);
        ASSERT_EQ(index.FindOrAdd(corner), expected) << i;
    }
    EXPECT_EQ(hashed.size(), scanned.size());
}

// Property: resuming each search where the last one stopped finds the same paths as scanning
// the whole working bitmap again, over random images with islands and holes.
TEST(SpriteOutlineTests, TraceResumeCursorMatchesFullRescan)
{
    std::mt19937 random(11);
    for (int32_t trial = 0; trial < 40; ++trial)
    {
        // Widths run from 4 to 16 and heights from 3 to 13. As 13 and 11 share no factor, the 40
        // trials use 40 different sizes.
        const int32_t w = 4 + trial % 13;
        const int32_t h = 3 + trial % 11;
        Image image{w, h, std::vector<ColorRGBA32>(static_cast<size_t>(w) * h)};
        // The share of opaque pixels rises from 0.30 to 0.69, going from scattered islands to
        // solid areas with holes.
        std::bernoulli_distribution opaque(0.3 + 0.01 * trial);
        for (ColorRGBA32& p : image.pixels)
            p.rgba = opaque(random) ? 0xFF000000u : 0u;
        const int32_t extrude = trial % 3;
        const std::vector<TracedOutline> resumed = TraceAll(image, extrude, false);
        const std::vector<TracedOutline> rescanned = TraceAll(image, extrude, true);
        ASSERT_EQ(resumed.size(), rescanned.size()) << trial;
        for (size_t i = 0; i < resumed.size(); ++i)
        {
            EXPECT_EQ(resumed[i].sign, rescanned[i].sign);
            // Exact comparison is right here: the same path walked from the same start does the
            // same arithmetic.
            EXPECT_EQ(resumed[i].area, rescanned[i].area);
            ASSERT_EQ(resumed[i].points.size(), rescanned[i].points.size());
            EXPECT_EQ(std::memcmp(resumed[i].points.data(), rescanned[i].points.data(),
                                  resumed[i].points.size() * sizeof(OutlinePoint)),
                      0);
        }
    }
}

TEST(SpriteOutlineTests, TracerHookFillsPathsMeshAndBounds)
{
    const Image image = Ring12();
    SpriteTraceInput input;
    // The input holds a bare pointer into image, which has to live until the trace is done.
    input.pixels = image.pixels.data();
    input.width = 12;
    input.height = 12;
    input.tolerance = 0.0f;
    input.holeDetection = true;
    input.extrude = 1;
    input.triangulate = true;
    SpriteTraceResult result;
    TraceSpriteOutline(input, result);
    EXPECT_FALSE(result.paths.empty());
    EXPECT_FALSE(result.indices.empty());
    EXPECT_TRUE(result.hasBounds);
    // Each index must refer to a point in the result, or the mesh would read past its vertices.
    for (const uint32_t i : result.indices)
        EXPECT_LT(i, result.points.size());
}

TEST(SpriteOutlineTests, BadImagesTraceNothing)
{
    // Only one pixel backs these cases. The last claims a width of 1048576, so a bad size has to
    // be refused before any pixel is read.
    const ColorRGBA32 pixel{0xFF000000u};
    const struct
    {
        const ColorRGBA32* pixels;
        int32_t width;
        int32_t height;
    } cases[] = {{nullptr, 4, 4}, {&pixel, 0, 1}, {&pixel, 1, -3}, {&pixel, 1 << 20, 1}};
    for (const auto& c : cases)
    {
        // A new capture for each case, so exactly one message is expected from each call.
        LogCapture log;
        SpriteOutline outline;
        outline.Generate(c.pixels, c.width, c.height, -1.0f, 0, true, 1);
        EXPECT_EQ(outline.GetPathCount(), 0);
        EXPECT_EQ(log.Texts(),
                  (std::vector<std::string>{std::string(
                      Format("Sprite outline: cannot trace a %d x %d image", c.width, c.height).c_str())}));
    }
}
