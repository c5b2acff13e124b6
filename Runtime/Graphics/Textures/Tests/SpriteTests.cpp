// Sprites: the rectangle mesh and its texture coordinates, bounds and UV queries, the traced
// mesh through a stand-in tracer (a diamond inside the opaque pixels' box), the requests
// that fall back to the rectangle, the users list and the stored form.

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Graphics/Textures/Sprite.h"
#include "Runtime/Graphics/Textures/SpriteTracerHooks.h"
#include "Runtime/Graphics/Textures/Tests/TextureTestSupport.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
using Strings = std::vector<std::string>;

// Holds the input of the latest trace; only the call count accumulates.
struct TraceCall
{
    int32_t width = 0;
    int32_t height = 0;
    float tolerance = 0.0f;
    int32_t extrude = 0;
    int32_t calls = 0;
};
// The tracer is a plain function with no user pointer, so it reports through globals, which SetUp
// clears for each test.
TraceCall g_Trace;
// Points the stand-in adds beyond its diamond (to pass the 16-bit index limit).
size_t g_ExtraPoints = 0;

// One path: the diamond through the midpoints of the opaque pixels' box, as two
// counter-clockwise triangles (y up).
void DiamondTracer(const SpriteTraceInput& input, SpriteTraceResult& result)
{
    // The right side is built before the assignment, so the old count can be read while the rest
    // is overwritten.
    g_Trace = {input.width, input.height, input.tolerance, input.extrude, g_Trace.calls + 1};
    // The box starts inverted, so the first opaque pixel replaces all four values, and a maxX
    // still at -1 means that none was found.
    int32_t minX = input.width, minY = input.height, maxX = -1, maxY = -1;
    for (int32_t y = 0; y < input.height; ++y)
        for (int32_t x = 0; x < input.width; ++x)
            if (static_cast<int32_t>(input.pixels[y * input.width + x].rgba >> 24) > input.alphaTolerance)
            {
                // The maxima are one past the pixel, which makes them edges rather than indices:
                // opaque columns 4 to 59 give 4 and 60, a width of 56.
                minX = std::min(minX, x), maxX = std::max(maxX, x + 1);
                minY = std::min(minY, y), maxY = std::max(maxY, y + 1);
            }
    // With no opaque pixel the result stays as it was passed in, without paths, points or bounds.
    if (maxX < 0)
        return;
    const float midX = (minX + maxX) * 0.5f;
    const float midY = (minY + maxY) * 0.5f;
    Polygon2D::Path path;
    // The order is lowest y, right, highest y, left. The triangle indices and the outline test's
    // check of point 0 depend on it.
    for (const Vector2f point :
         {Vector2f(midX, static_cast<float>(minY)), Vector2f(static_cast<float>(maxX), midY),
          Vector2f(midX, static_cast<float>(maxY)), Vector2f(static_cast<float>(minX), midY)})
        path.push_back(point);
    result.paths.push_back(path);
    // A request for outlines alone needs the path but no mesh.
    if (!input.triangulate)
        return;
    for (const Vector2f& point : path)
        result.points.push_back(point);
    // The extras repeat the first point and no index refers to them, so they raise the vertex
    // count without changing the shape.
    for (size_t i = 0; i < g_ExtraPoints; ++i)
        result.points.push_back(path[0]);
    // A fan from point 0 that splits the diamond along its vertical diagonal.
    for (const uint32_t index : {0u, 1u, 2u, 0u, 2u, 3u})
        result.indices.push_back(index);
    result.bounds = Rectf{static_cast<float>(minX), static_cast<float>(minY), static_cast<float>(maxX - minX),
                          static_cast<float>(maxY - minY)};
    result.hasBounds = true;
}

// The caller owns the sprite and releases it with DeleteObject.
Sprite* NewSprite()
{
    auto* sprite =
        static_cast<Sprite*>(CreateObjectOfClass(ClassID::Sprite, 0, kMemDefault, kCreateObjectDefault));
    sprite->Reset();
    return sprite;
}

// A texture whose texels are opaque inside the disc at the centre of radius size/2 - 4.
Texture2D* NewDiscTexture(int32_t size)
{
    Texture2D* texture = NewTexture2D(size, size, kTexFormatRGBA32);
    // For size 64 the centre is 32 and the radius 28. Texel 4 has its centre 27.5 away and is
    // inside, texel 3 is 28.5 away and is outside, so the opaque box runs from 4 to 60.
    const float centre = size * 0.5f;
    const float radius = centre - 4.0f;
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x)
        {
            // Distances are taken from texel centres, which keeps the disc symmetric about the
            // middle of the texture.
            const float dx = x + 0.5f - centre, dy = y + 0.5f - centre;
            uint8_t* texel = texture->GetRawImageData() + (y * size + x) * 4;
            texel[0] = texel[1] = texel[2] = 255;
            // The colour is white everywhere, so only alpha separates the disc from its
            // surroundings.
            texel[3] = dx * dx + dy * dy <= radius * radius ? 255 : 0;
        }
    return texture;
}

// Twice the signed area of a triangle of the sprite's mesh (positive: counter-clockwise).
float Winding(const SpriteRenderData& rd, size_t triangle)
{
    const Vector3f& a = rd.vertices[rd.indices[triangle * 3]].pos;
    const Vector3f& b = rd.vertices[rd.indices[triangle * 3 + 1]].pos;
    const Vector3f& c = rd.vertices[rd.indices[triangle * 3 + 2]].pos;
    // The rectangle's first triangle, (-0.32, 0.32), (0.32, 0.32), (-0.32, -0.32), gives 0.64 *
    // -0.64 - 0 = -0.4096, which is clockwise.
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

class SpriteTest : public TextureDeviceTest
{
protected:
    void SetUp() override
    {
        TextureDeviceTest::SetUp();
        g_Trace = {};
        g_ExtraPoints = 0;
    }
    void TearDown() override
    {
        // The sprite goes before the base fixture is torn down, the reverse of the order in which
        // they are set up.
        DeleteObject(sprite);
        TextureDeviceTest::TearDown();
    }

    // Member initialisers run before SetUp, so the tracer is already installed when a test body
    // first initialises the sprite.
    ScopedHookOverride<SpriteTracerHooks> tracer{{&DiamondTracer}};
    Sprite* sprite = NewSprite();
};

TEST_F(SpriteTest, RectangleMeshTextureCoordinatesAndBounds)
{
    Texture2D* texture = NewTexture2D(64, 64, kTexFormatRGBA32);
    ASSERT_TRUE(sprite->Initialize(texture, Rectf{0, 0, 64, 64}, Vector2f(0.5f, 0.5f), 100.0f, 0,
                                   kSpriteMeshFullRect, Vector4f()));
    // The texture coordinates are checked only after PostLoad, which brings them up to date once
    // the texture can be found.
    sprite->PostLoad(kPostLoadCreatedAtRunTime);
    const SpriteRenderData& rd = sprite->GetRenderData();
    ASSERT_EQ(rd.vertices.size(), 4u);
    // Each row is x, y, u, v. 64 pixels at 100 per unit are 0.64 wide, and a centred pivot puts
    // the sides at plus and minus 0.32. The order is top left, top right, bottom left, bottom
    // right.
    const float expected[4][4] = {
        {-0.32f, 0.32f, 0, 1}, {0.32f, 0.32f, 1, 1}, {-0.32f, -0.32f, 0, 0}, {0.32f, -0.32f, 1, 0}};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(rd.vertices[i].pos.x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(rd.vertices[i].pos.y, expected[i][1]) << i;
        EXPECT_EQ(rd.vertices[i].pos.z, 0.0f);
        EXPECT_FLOAT_EQ(rd.vertices[i].uv.x, expected[i][2]) << i;
        EXPECT_FLOAT_EQ(rd.vertices[i].uv.y, expected[i][3]) << i;
    }
    // The two triangles share the edge between vertices 1 and 2.
    EXPECT_EQ(std::vector<uint16_t>(rd.indices.begin(), rd.indices.end()),
              (std::vector<uint16_t>{0, 1, 2, 2, 1, 3}));
    // The rectangle mesh winds clockwise (y up).
    EXPECT_LT(Winding(rd, 0), 0.0f);
    EXPECT_LT(Winding(rd, 1), 0.0f);
    EXPECT_EQ(rd.settingsRaw, uint32_t{kSpriteUVsFromTransform});
    EXPECT_EQ(sprite->GetPadding(), Vector4f(0, 0, 0, 0));

    ASSERT_TRUE(sprite->Initialize(texture, Rectf{0, 0, 64, 64}, Vector2f(0, 0), 100.0f, 0,
                                   kSpriteMeshFullRect, Vector4f()));
    // The offset is the pivot's distance from the rectangle's centre in pixels: (0 - 0.5) * 64 =
    // -32. With the pivot in the lower left corner the bounds run from 0 to 0.64.
    EXPECT_EQ(sprite->GetOffset(), Vector2f(-32, -32));
    const AABB bounds = sprite->GetBounds();
    EXPECT_NEAR(bounds.GetMin().x, 0.0f, 1e-6f);
    EXPECT_NEAR(bounds.GetMin().y, 0.0f, 1e-6f);
    // The vertices all have z 0, but the bounds are given a depth of 0.1 on either side.
    EXPECT_NEAR(bounds.GetMin().z, -0.1f, 1e-6f);
    EXPECT_NEAR(bounds.GetMax().x, 0.64f, 1e-6f);
    EXPECT_NEAR(bounds.GetMax().y, 0.64f, 1e-6f);
    EXPECT_NEAR(bounds.GetMax().z, 0.1f, 1e-6f);
    DestroyTexture(texture);
}

TEST_F(SpriteTest, UVQueriesUseTheDeviceSizeOuterAndTheDataSizeInner)
{
    // Must be set before the texture is made, because it decides the device size: 100 x 60 is then
    // padded up to the powers of two 128 x 64.
    caps.npotSupport = 0;
    Texture2D* texture = NewTexture2D(100, 60, kTexFormatRGBA32);
    ASSERT_EQ(texture->GetGLWidth(), 128);
    ASSERT_EQ(texture->GetGLHeight(), 64);
    ASSERT_TRUE(sprite->Initialize(texture, Rectf{10, 20, 50, 40}, Vector2f(0.5f, 0.5f), 100.0f, 0,
                                   kSpriteMeshFullRect, Vector4f(5, 6, 7, 8)));
    // The rectangle spans 10 to 60 across and 20 to 60 up, divided by the device's 128 and 64.
    EXPECT_EQ(sprite->GetOuterUV(), Vector4f(10.0f / 128, 20.0f / 64, 60.0f / 128, 60.0f / 64));
    // The border is left, bottom, right, top, so the inner edges are 10 + 5, 20 + 6, 60 - 7 and 60
    // - 8, divided by the data's 100 and 60.
    EXPECT_EQ(sprite->GetInnerUV(), Vector4f(15.0f / 100, 26.0f / 60, 53.0f / 100, 52.0f / 60));
    // The minimum size is the sum of opposite borders: 5 + 7 and 6 + 8.
    EXPECT_EQ(sprite->GetMinSize(), Vector2f(12, 14));
    // The non-power-of-two data is mapped over the device size.
    sprite->PostLoad(kPostLoadCreatedAtRunTime);
    EXPECT_FLOAT_EQ(sprite->GetRenderData().vertices[0].uv.x, 10.0f / 128);
    DestroyTexture(texture);
    // The sprite does not keep its texture alive. Once the texture is gone, both queries answer
    // with the full 0 to 1 range.
    EXPECT_EQ(sprite->GetOuterUV(), Vector4f(0, 0, 1, 1));
    EXPECT_EQ(sprite->GetInnerUV(), Vector4f(0, 0, 1, 1));
}

TEST_F(SpriteTest, ATextureCoordinateUpdateWaitsForTheTexture)
{
    ASSERT_TRUE(sprite->Initialize(nullptr, Rectf{0, 0, 64, 64}, Vector2f(0.5f, 0.5f), 100.0f, 0,
                                   kSpriteMeshFullRect, Vector4f()));
    LogCapture log;
    sprite->PostLoad(kPostLoadCreatedAtRunTime);
    EXPECT_TRUE(log.Empty());
    // The flag stays set, so the missing update is remembered, and a missing texture is not logged
    // as an error.
    EXPECT_TRUE(sprite->GetRenderData().uvsOutdated);
}

TEST_F(SpriteTest, ATightMeshCoversOnlyOpaqueTexelsAndReversesTheTriangulatorsOrder)
{
    Texture2D* texture = NewDiscTexture(64);
    ASSERT_TRUE(sprite->Initialize(texture, Rectf{0, 0, 64, 64}, Vector2f(0.5f, 0.5f), 100.0f, 0,
                                   kSpriteMeshTight, Vector4f()));
    sprite->PostLoad(kPostLoadCreatedAtRunTime);
    const SpriteRenderData& rd = sprite->GetRenderData();
    EXPECT_EQ(rd.settingsRaw, uint32_t{kSpriteTightMesh | kSpriteUVsFromTransform});
    // Detail -1 leaves the tolerance to the tracer; extrude 0 traces with 1.
    EXPECT_EQ(g_Trace.tolerance, -1.0f);
    EXPECT_EQ(g_Trace.extrude, 1);
    ASSERT_EQ(rd.indices.size(), 6u);
    // The tracer's list 0, 1, 2, 0, 2, 3 read from back to front. Reversing the whole list turns
    // every triangle over and swaps their order too.
    EXPECT_EQ(std::vector<uint16_t>(rd.indices.begin(), rd.indices.end()),
              (std::vector<uint16_t>{3, 2, 0, 2, 1, 0}));
    for (size_t triangle = 0; triangle < 2; ++triangle)
    {
        // Reversed from the tracer's counter-clockwise list: clockwise, as the rectangle.
        EXPECT_LT(Winding(rd, triangle), 0.0f);
        Vector2f centroid;
        // The average of the three corners lies inside the triangle. For the first one, with
        // corners (4, 32), (32, 60) and (32, 4), it falls in texel (22, 32), which must be opaque.
        for (size_t corner = 0; corner < 3; ++corner)
            centroid = centroid + rd.vertices[rd.indices[triangle * 3 + corner]].uv * (1.0f / 3);
        const int32_t x = static_cast<int32_t>(centroid.x * 64), y = static_cast<int32_t>(centroid.y * 64);
        EXPECT_EQ(texture->GetRawImageData()[(y * 64 + x) * 4 + 3], 255) << triangle;
    }
    // The disc's box: 4 .. 60 on both axes.
    EXPECT_EQ(rd.textureRect.x, 4.0f);
    EXPECT_EQ(rd.textureRect.width, 56.0f);
    EXPECT_EQ(rd.textureRectOffset, Vector2f(4, 4));
    // The padding is what the trace trimmed from each side of the rectangle: 4 before the box and
    // 64 - 60 = 4 after it.
    EXPECT_EQ(sprite->GetPadding(), Vector4f(4, 4, 4, 4));
    DestroyTexture(texture);
}

TEST_F(SpriteTest, TightMeshRequestsThatFallBackToTheRectangle)
{
    struct Case
    {
        const char* name;
        Rectf rect;
        bool readable;
        bool tracer;
        size_t extraPoints;
        const char* warning;
    };
    // A width of 31 is too small for a tight mesh, while 64 is enough. In the last case the 65532
    // extra points and the diamond's 4 make 65536 vertices, one over the limit for 16-bit indices.
    const Case cases[] = {
        {"narrow", Rectf{0, 0, 31, 64}, true, true, 0, nullptr},
        {"unreadable", Rectf{0, 0, 64, 64}, false, true, 0, nullptr},
        {"no tracer", Rectf{0, 0, 64, 64}, true, false, 0, nullptr},
        {"too many points", Rectf{0, 0, 64, 64}, true, true, 65532,
         "Sprite tight mesh has more than 65535 vertices; using a full rect mesh instead"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        Texture2D* texture = NewDiscTexture(64);
        if (!test.readable)
        {
            texture->SetIsReadable(false);
            texture->Apply(false, false);
        }
        g_ExtraPoints = test.extraPoints;
        // Replaces the fixture's tracer for this pass only; an empty hook table stands for a
        // platform without one.
        ScopedHookOverride<SpriteTracerHooks> hooks{test.tracer ? SpriteTracerHooks{&DiamondTracer}
                                                                : SpriteTracerHooks{}};
        LogCapture log;
        // The mesh is built inside Initialize, so the tracer and the extra points have to be set
        // before it, and the checks below need no PostLoad.
        ASSERT_TRUE(sprite->Initialize(texture, test.rect, Vector2f(0.5f, 0.5f), 100.0f, 0, kSpriteMeshTight,
                                       Vector4f()));
        // Only the vertex overflow warns. The other causes choose the rectangle silently, and
        // Initialize succeeds in all of them.
        if (test.warning != nullptr)
            EXPECT_TRUE(log.Has(test.warning));
        else
            EXPECT_TRUE(log.Empty());
        const SpriteRenderData& rd = sprite->GetRenderData();
        EXPECT_EQ(rd.vertices.size(), 4u);
        EXPECT_EQ(rd.indices.size(), 6u);
        // Masked, because other settings bits may be set as well.
        EXPECT_EQ(rd.settingsRaw & kSpriteTightMesh, 0u);
        // The full requested width shows that the traced box, 56 wide for this disc, was not kept.
        EXPECT_EQ(rd.textureRect.width, test.rect.width);
        DestroyTexture(texture);
    }
}

TEST_F(SpriteTest, ANonPositiveScaleIsRefused)
{
    // A valid sprite first, so that the refused calls have a state they could damage.
    ASSERT_TRUE(sprite->Initialize(nullptr, Rectf{0, 0, 64, 64}, Vector2f(0.5f, 0.5f), 100.0f, 0,
                                   kSpriteMeshFullRect, Vector4f()));
    // NaN fails every ordered comparison, so a test for "less than or equal to 0" would let it
    // through; the scale has to be accepted only when it is greater than 0.
    for (const float scale : {0.0f, -1.0f, NAN})
    {
        LogCapture log;
        EXPECT_FALSE(sprite->Initialize(nullptr, Rectf{0, 0, 8, 8}, Vector2f(0, 0), scale, 0,
                                        kSpriteMeshFullRect, Vector4f()));
        EXPECT_TRUE(log.Has("Sprite pixels per unit must be greater than 0"));
        // The old scale and rectangle survive, so the check comes before anything is stored.
        EXPECT_EQ(sprite->GetPixelsToUnits(), 100.0f);
        EXPECT_EQ(sprite->GetRect().width, 64.0f);
    }
}

TEST_F(SpriteTest, OutlinesPassTheToleranceAndExtrusionAndClipTheNearEdges)
{
    Texture2D* texture = NewDiscTexture(64);
    // Starts left of and below the texture: only its 48 x 48 pixels on it are traced.
    ASSERT_TRUE(sprite->Initialize(texture, Rectf{-16, -16, 64, 64}, Vector2f(0.5f, 0.5f), 1.0f, 5,
                                   kSpriteMeshFullRect, Vector4f()));
    // The tolerance is 1 - detail, with detail capped at 1: 0.25 gives 0.75 and 3.0 gives 0. A
    // detail of -1 is passed through for the tracer to decide. An extrusion of 0 is raised to 1,
    // 40 is capped at 32, and -1 takes the sprite's own 5.
    struct Case
    {
        float detail;
        int32_t extrude;
        float tolerance;
        int32_t traced;
    };
    for (const Case test : {Case{0.25f, 0, 0.75f, 1}, Case{3.0f, 40, 0.0f, 32}, Case{-1.0f, -1, -1.0f, 5}})
    {
        Polygon2D paths;
        // Emptied first, so the one path counted below can only come from this outline.
        paths.SetPathCount(0);
        sprite->GenerateOutline(test.detail, 0, true, paths, test.extrude);
        EXPECT_EQ(g_Trace.tolerance, test.tolerance);
        EXPECT_EQ(g_Trace.extrude, test.traced);
        EXPECT_EQ(g_Trace.width, 48);
        EXPECT_EQ(g_Trace.height, 48);
        ASSERT_EQ(paths.GetPathCount(), 1u);
        // The diamond's top point: texture (26, 4) (the disc's box 4 .. 48 on the texture's
        // part of the rectangle), the pivot at texture (16, 16).
        EXPECT_EQ(paths.GetPath(0)[0], Vector2f(10, -12));
    }
    DestroyTexture(texture);
}

TEST_F(SpriteTest, AnUnreadableTextureFailsTheOutlineWithAnError)
{
    Texture2D* texture = NewDiscTexture(64);
    texture->SetIsReadable(false);
    texture->Apply(false, false);
    // A rectangle mesh needs no pixels, so this succeeds on the unreadable texture and the failure
    // comes from the outline alone.
    ASSERT_TRUE(sprite->Initialize(texture, Rectf{0, 0, 64, 64}, Vector2f(0.5f, 0.5f), 100.0f, 0,
                                   kSpriteMeshFullRect, Vector4f()));
    LogCapture log;
    Polygon2D polygon;
    polygon.GenerateFromSprite(*sprite, Vector2f(), 0.5f, 0, true);
    EXPECT_TRUE(log.Has("Sprite outline generation failed - could not read texture pixel data. Did you "
                        "forget to make the texture readable?"));
    EXPECT_EQ(polygon.GetPathCount(), 0u);
    // The pixels are read before the tracer is asked, so it never runs. Unlike the tight mesh, the
    // outline has no rectangle to fall back on and reports an error.
    EXPECT_EQ(g_Trace.calls, 0);
    DestroyTexture(texture);
}

void CountDeleted(void* user, int32_t notification)
{
    // Other notifications are ignored, so the counter behind the user pointer counts deletions
    // alone.
    if (notification == kSpriteUserDeleted)
        ++*static_cast<int32_t*>(user);
}

TEST(SpriteUsersTest, DestroyingASpriteTellsEachUserOnce)
{
    int32_t first = 0;
    int32_t second = 0;
    SpriteUserLink a(&CountDeleted, &first);
    SpriteUserLink b(&CountDeleted, &second);
    Sprite* sprite = NewSprite();
    // The list runs through the node inside each link, so the links must stay in place while they
    // are registered.
    sprite->AddUser(a);
    sprite->AddUser(b);
    DeleteObject(sprite);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    // Deletion also unlinks the users, so the links can go out of scope later without reaching
    // into the destroyed sprite.
    EXPECT_FALSE(a.node.IsInList());
    EXPECT_FALSE(b.node.IsInList());
}

TEST(SpriteTransferTest, TypeTreeAndRoundTrip)
{
    Sprite* source = NewSprite();
    // Nearly every component differs from its neighbours, so swapped fields would show. There is
    // no texture, which keeps the vertex coordinates out of the comparison.
    ASSERT_TRUE(source->Initialize(nullptr, Rectf{1, 2, 64, 32}, Vector2f(0.25f, 0.75f), 50.0f, 3,
                                   kSpriteMeshFullRect, Vector4f(1, 2, 3, 4)));
    source->SetName("hero");
    EXPECT_EQ(TypeTreeFields(*source),
              (Strings{"m_Name:string:-1:1", "m_Rect:Rectf:16:0", "m_Offset:Vector2f:8:0",
                       "m_Border:Vector4f:16:0", "m_PixelsToUnits:float:4:0", "m_Extrude:unsigned int:4:0",
                       "m_RD:SpriteRenderData:-1:0:align"}));
    TypeTreeNode tree;
    GenerateTypeTree(*source, tree, 0);
    // Index 6 is m_RD, after the name, rectangle, offset, border, scale and extrusion.
    const TypeTreeNode& rd = *std::next(tree.children.begin(), 6);
    Strings fields;
    for (const TypeTreeNode& child : rd.children)
        fields.push_back(std::string(child.fieldName.c_str()) + ":" + child.typeName.c_str());
    EXPECT_EQ(fields,
              (Strings{"texture:PPtr<Texture2D>", "vertices:vector", "indices:vector", "textureRect:Rectf",
                       "textureRectOffset:Vector2f", "settingsRaw:unsigned int", "uvTransform:Vector4f"}));

    const std::vector<uint8_t> bytes = WriteStored(*source);
    Sprite* copy = NewSprite();
    LogCapture log;
    ReadStored(*copy, bytes);
    EXPECT_TRUE(log.Empty());
    EXPECT_STREQ(copy->GetName(), "hero");
    // For the pivot (0.25, 0.75) on 64 x 32 pixels the offset is (-0.25 * 64, 0.25 * 32) = (-16,
    // 8).
    EXPECT_EQ(copy->GetOffset(), source->GetOffset());
    EXPECT_EQ(copy->GetBorder(), Vector4f(1, 2, 3, 4));
    EXPECT_EQ(copy->GetPixelsToUnits(), 50.0f);
    EXPECT_EQ(copy->GetExtrude(), 3u);
    const SpriteRenderData& a = source->GetRenderData();
    const SpriteRenderData& b = copy->GetRenderData();
    ASSERT_EQ(b.vertices.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(b.vertices[i].pos, a.vertices[i].pos);
    EXPECT_EQ(std::vector<uint16_t>(b.indices.begin(), b.indices.end()),
              std::vector<uint16_t>(a.indices.begin(), a.indices.end()));
    EXPECT_EQ(b.uvTransform, a.uvTransform);
    EXPECT_EQ(b.settingsRaw, a.settingsRaw);
    // The flag is not among the stored fields, so a loaded sprite starts with its coordinates
    // marked for an update.
    EXPECT_TRUE(b.uvsOutdated);
    // Writing the copy again must give identical bytes, which covers the stored fields not
    // compared one by one above.
    EXPECT_EQ(WriteStored(*copy), bytes);
    DeleteObject(source);
    DeleteObject(copy);
}
} // namespace
