// The quads and mesh copies the particle renderer writes, checked on the vertex array.

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"

namespace
{
constexpr float kTolerance = 1e-4f;

void ExpectNear(const Vector3f& actual, const Vector3f& expected, float tolerance = kTolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Particles at the given positions, size 1, rotation 0, white, at rest.
struct Particles
{
    // The generator takes size from data, not from store: cases that change data.sizes alone see
    // the quad grow. The frames array is not written here, so a case that wants sheet animation
    // sizes it itself.
    ParticleArrays store;
    ParticleRenderData data;

    explicit Particles(const std::vector<Vector3f>& positions)
    {
        const uint32_t n = static_cast<uint32_t>(positions.size());
        store.Resize(n);
        data.Allocate(n);
        for (uint32_t i = 0; i < n; ++i)
        {
            store.positions[i] = positions[i];
            store.velocities[i] = store.animatedVelocities[i] = Vector3f::zero;
            store.rotations[i] = 0.0f;
            store.sizes[i] = data.sizes[i] = 1.0f;
            store.colors[i] = data.colors[i] = {0xFFFFFFFFu};
            store.randomSeeds[i] = i;
            store.lifetimes[i] = store.startLifetimes[i] = 1.0f;
        }
    }
};

// An orthographic camera 100 wide (no size cap in the way) unless a case says otherwise.
struct Draw
{
    // A case changes these members before calling Run, which builds a fresh setup from them each
    // time. One Draw can therefore run several particle sets.
    ParticleCameraInfo camera;
    ParticleRendererFields fields;
    Matrix4x4f view = Matrix4x4f::identity;
    int32_t tilesX = 1, tilesY = 1;

    Draw()
    {
        camera.orthographic = true;
        camera.farPlaneWorldWidth = 100.0f;
    }

    std::vector<ParticleVertex> Run(const Particles& particles) const
    {
        // SetupDraw must come first, because GenerateBillboards reads the setup it fills. With the
        // default view both matrices are identity, so output positions compare directly with the
        // particle positions.
        ParticleDrawSetup setup;
        ParticleSystemRenderer::SetupDraw(camera, fields, tilesX, tilesY, !particles.data.frames.empty(),
                                          view, Matrix4x4f::identity, setup);
        // Four vertices per particle. The call below covers the whole store from index 0, so the
        // array must hold exactly that many.
        std::vector<ParticleVertex> out(4 * particles.store.GetCount());
        EXPECT_TRUE(ParticleSystemRenderer::GenerateBillboards(
            out.data(), setup, fields, particles.store, particles.data, 0, particles.store.GetCount()));
        return out;
    }
};

// A camera turned 30 degrees about x and 40 about y.
Matrix4x4f TurnedView()
{
    Quaternionf q = AxisAngleToQuaternion(Vector3f(1.0f, 0.0f, 0.0f), 0.5235988f);
    // The turn about y is multiplied on the left, so the turn about x is applied first.
    // SetTRInverse then makes a world-to-camera matrix from the camera's placement at (1, 2, 3).
    q = AxisAngleToQuaternion(Vector3f(0.0f, 1.0f, 0.0f), 0.6981317f) * q;
    Matrix4x4f view;
    view.SetTRInverse(Vector3f(1.0f, 2.0f, 3.0f), q);
    return view;
}
} // namespace

TEST(ParticleGeometry, BillboardCornersAndUVsAroundTheCentre)
{
    Draw draw;
    Particles particles({Vector3f(1.0f, 2.0f, -5.0f)});
    particles.data.sizes[0] = 2.0f;
    const std::vector<ParticleVertex> v = draw.Run(particles);
    const Vector3f c(1.0f, 2.0f, -5.0f);
    // Vertex order is top left, top right, bottom right, bottom left. Size 2 reaches 1 from the
    // centre, so vertex 0 lies at (0, 3, -5). The tangent carries a second UV set with the blend
    // weight in z; without frames it repeats the first set with weight 0.
    const float corners[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
    const float uvs[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int k = 0; k < 4; ++k)
    {
        ExpectNear(v[k].position, c + Vector3f(corners[k][0], corners[k][1], 0.0f));
        EXPECT_EQ(v[k].uv.x, uvs[k][0]);
        EXPECT_EQ(v[k].uv.y, uvs[k][1]);
        EXPECT_EQ(v[k].tangent.x, uvs[k][0]);
        EXPECT_EQ(v[k].tangent.z, 0.0f);
        EXPECT_EQ(v[k].color.rgba, 0xFFFFFFFFu);
    }
}

TEST(ParticleGeometry, HorizontalBillboardCornersOnTheWorldDiagonals)
{
    Draw draw;
    draw.fields.renderMode = kParticleHorizontal;
    Particles particles({Vector3f(0.0f, 0.0f, -5.0f)});
    particles.data.sizes[0] = 2.0f;
    const std::vector<ParticleVertex> v = draw.Run(particles);
    for (int k = 0; k < 4; ++k)
    {
        // The size is the quad's diagonal here, not its side: size 2 puts the corners 1 from the
        // centre, at about (+-0.707, 0, +-0.707). The view is identity, so the y tested is world
        // y.
        const Vector3f d = v[k].position - Vector3f(0.0f, 0.0f, -5.0f);
        EXPECT_NEAR(Magnitude(d), 1.0f, kTolerance);
        EXPECT_NEAR(d.y, 0.0f, kTolerance);
        EXPECT_NEAR(std::fabs(d.x), std::fabs(d.z), kTolerance);
    }
}

TEST(ParticleGeometry, StretchedBillboards)
{
    const Vector3f c(0.5f, -1.0f, -4.0f);
    {
        SCOPED_TRACE("at rest relative to the camera: a horizontal segment of the size");
        Draw draw;
        draw.fields.renderMode = kParticleStretched;
        Particles particles({c});
        particles.data.sizes[0] = 3.0f;
        const std::vector<ParticleVertex> v = draw.Run(particles);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(v[k].position.y, c.y, kTolerance);
        // With no velocity the quad collapses to a line without height. Size 3 gives half-length
        // 1.5, so vertex 0 sits at x 2 and vertex 3 at x -1.
        ExpectNear(v[0].position, c + Vector3f(1.5f, 0.0f, 0.0f));
        ExpectNear(v[3].position, c - Vector3f(1.5f, 0.0f, 0.0f));
    }
    {
        SCOPED_TRACE("moving along x: the tail one velocity back, head u 0, tail u 1");
        Draw draw;
        draw.fields.renderMode = kParticleStretched;
        // With length scale 0 the size adds nothing to the length, which leaves the velocity times
        // 1 and puts the tail at x -0.5.
        draw.fields.velocityScale = 1.0f;
        draw.fields.lengthScale = 0.0f;
        Particles particles({c});
        particles.store.velocities[0] = Vector3f(1.0f, 0.0f, 0.0f);
        const std::vector<ParticleVertex> v = draw.Run(particles);
        const Vector3f tail = c - Vector3f(1.0f, 0.0f, 0.0f);
        // Vertices 0 and 3 form the head edge, 1 and 2 the tail edge. Taking midpoints cancels the
        // quad's width, so the check does not depend on which way it is spread.
        ExpectNear(0.5f * (v[0].position + v[3].position), c);
        ExpectNear(0.5f * (v[1].position + v[2].position), tail);
        EXPECT_EQ(v[0].uv.x, 0.0f);
        EXPECT_EQ(v[3].uv.x, 0.0f);
        EXPECT_EQ(v[1].uv.x, 1.0f);
        EXPECT_EQ(v[2].uv.x, 1.0f);
    }
}

TEST(ParticleGeometry, SheetFrameAtTheEndOfTheLastTile)
{
    Draw draw;
    draw.tilesX = draw.tilesY = 2;
    Particles particles({Vector3f(0.0f, 0.0f, -1.0f)});
    // Four tiles times 0.999 is 3.996: tile 3 is shown and tile 4 is blended in. Sizing this array
    // is also what makes Run ask for sheet animation.
    particles.data.frames.resize_initialized(1, 0.999f);
    const std::vector<ParticleVertex> v = draw.Run(particles);
    // idx 3: row 1, column 1.
    EXPECT_FLOAT_EQ(v[0].uv.x, 0.5f);
    // Tiles count from the top while v grows upward, so tile 3 spans u 0.5 to 1 and v 0.5 down to
    // 0.
    EXPECT_FLOAT_EQ(v[0].uv.y, 0.5f);
    EXPECT_FLOAT_EQ(v[2].uv.x, 1.0f);
    EXPECT_FLOAT_EQ(v[2].uv.y, 0.0f);
    // idx 4: row 2, below the sheet.
    EXPECT_FLOAT_EQ(v[0].tangent.x, 0.0f);
    // Tile 4 is not wrapped back to tile 0: row 2 has its top edge at 1 - 2 * 0.5 = 0 and its
    // bottom edge at -0.5.
    EXPECT_FLOAT_EQ(v[0].tangent.y, 0.0f);
    EXPECT_FLOAT_EQ(v[3].tangent.y, -0.5f);
    // The blend weight is the fraction of 3.996.
    EXPECT_NEAR(v[0].tangent.z, 0.996f, kTolerance);

    // Frames a damaged curve or a script produced: the tile index saturates, never wraps.
    for (const float frame : {1e30f, -1e30f, std::numeric_limits<float>::quiet_NaN()})
    {
        // The frame times the tile count is far outside the int32 range here, or not a number. The
        // checks ask for finite coordinates and u not below 0, without fixing which tile is
        // picked.
        particles.data.frames[0] = frame;
        for (const ParticleVertex& vertex : draw.Run(particles))
        {
            EXPECT_TRUE(std::isfinite(vertex.uv.x) && std::isfinite(vertex.uv.y)) << frame;
            EXPECT_TRUE(std::isfinite(vertex.tangent.x) && std::isfinite(vertex.tangent.y)) << frame;
            EXPECT_GE(vertex.uv.x, 0.0f) << frame;
        }
    }
}

TEST(ParticleGeometry, NormalsByNormalDirection)
{
    const Matrix4x4f view = TurnedView();
    Matrix4x4f cameraToWorld;
    // The columns of camera-to-world are the camera's axes in the world. The camera looks along
    // its negative z, so the z axis points backward. Normals are expected in world space even
    // though the view is turned.
    Matrix4x4f::InvertAffine(view, cameraToWorld);
    const Vector3f backward = cameraToWorld.GetAxisZ();
    const Vector3f right = cameraToWorld.GetAxisX(), up = cameraToWorld.GetAxisY();
    Particles particles({Vector3f(3.0f, 1.0f, -2.0f)});
    {
        SCOPED_TRACE("1: the camera's backward axis");
        Draw draw;
        draw.view = view;
        const std::vector<ParticleVertex> v = draw.Run(particles);
        for (const ParticleVertex& vertex : v)
            ExpectNear(vertex.normal, backward);
    }
    {
        SCOPED_TRACE("0: the unit corner directions");
        Draw draw;
        draw.view = view;
        draw.fields.normalDirection = 0.0f;
        const std::vector<ParticleVertex> v = draw.Run(particles);
        const float corners[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
        // 0.7071068 is 1 / sqrt(2), which makes the diagonal a unit vector. Vertex 0 expects 0.707
        // * (up - right), with no part along the view direction.
        for (int k = 0; k < 4; ++k)
            ExpectNear(v[k].normal, 0.7071068f * (corners[k][0] * right + corners[k][1] * up));
    }
    {
        SCOPED_TRACE("horizontal billboard, 1: world up whatever the camera");
        Draw draw;
        draw.view = view;
        // normalDirection keeps its default, as in the first block, so the change of normal comes
        // from the render mode alone.
        draw.fields.renderMode = kParticleHorizontal;
        const std::vector<ParticleVertex> v = draw.Run(particles);
        for (const ParticleVertex& vertex : v)
            ExpectNear(vertex.normal, Vector3f(0.0f, 1.0f, 0.0f));
    }
}

TEST(ParticleGeometry, SizeCapByProjection)
{
    // Half the viewport's world width at the particle's depth, for a perspective camera.
    for (const float depth : {10.0f, 40.0f})
    {
        Draw draw;
        draw.camera.orthographic = false;
        draw.camera.farClip = 100.0f;
        draw.camera.farPlaneWorldWidth = 80.0f;
        Particles particles({Vector3f(0.0f, 0.0f, -depth)});
        // Large enough that the cap decides the width at both depths.
        particles.data.sizes[0] = 1e6f;
        const std::vector<ParticleVertex> v = draw.Run(particles);
        // The viewport's width shrinks in proportion to depth: at 10 it is 80 * 10 / 100 = 8 and
        // the quad is 4 wide, at 40 it is 32 and the quad is 16 wide. The 0.5 is the share of the
        // width that the default fields allow.
        EXPECT_NEAR(v[1].position.x - v[0].position.x, 0.5f * 80.0f * depth / 100.0f, 1e-3f) << depth;
    }
    // The same width at every depth for an orthographic one.
    for (const float depth : {10.0f, 40.0f})
    {
        Draw draw;
        draw.camera.farPlaneWorldWidth = 8.0f;
        Particles particles({Vector3f(0.0f, 0.0f, -depth)});
        particles.data.sizes[0] = 1e6f;
        const std::vector<ParticleVertex> v = draw.Run(particles);
        // Half of the width 8, with depth playing no part.
        EXPECT_NEAR(v[1].position.x - v[0].position.x, 4.0f, 1e-4f) << depth;
    }
}

TEST(ParticleGeometry, RenderModeWithoutGeneratorWritesNothing)
{
    Draw draw;
    draw.fields.renderMode = 7;
    Particles particles({Vector3f::zero});
    ParticleDrawSetup setup;
    ParticleSystemRenderer::SetupDraw(draw.camera, draw.fields, 1, 1, false, draw.view, Matrix4x4f::identity,
                                      setup);
    ParticleVertex out[4] = {};
    EXPECT_FALSE(ParticleSystemRenderer::GenerateBillboards(out, setup, draw.fields, particles.store,
                                                            particles.data, 0, 1));
    // The array starts zeroed, and a billboard of size 1 at the origin would put its first corner
    // at x -0.5, so 0 shows that nothing was written.
    EXPECT_EQ(out[0].position.x, 0.0f);
}

namespace
{
// A two-vertex mesh without colours, normals or tangents.
struct TwoVertexMesh
{
    // The source points into this object's own arrays. A copy would keep pointing at the object it
    // was copied from, so a mesh is used in place and must outlive the calls that read it.
    Vector3f positions[2] = {Vector3f(1.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 2.0f)};
    Vector2f uvs[2] = {Vector2f(0.25f, 0.5f), Vector2f(1.0f, 0.0f)};
    ParticleMeshSource source;

    TwoVertexMesh()
    {
        // Static because the source keeps these addresses after the constructor returns.
        static const Vector3f zero3 = Vector3f::zero;
        static const Vector4f zero4(0.0f, 0.0f, 0.0f, 0.0f);
        static const ColorRGBA32 white{0xFFFFFFFFu};
        source.vertexCount = 2;
        source.positions = {positions, sizeof(Vector3f)};
        source.uvs = {uvs, sizeof(Vector2f)};
        // A stride of 0 makes both vertices read the same element, so one constant stands in for a
        // channel the mesh does not have.
        source.normals = {&zero3, 0};
        source.tangents = {&zero4, 0};
        source.colors = {&white, 0};
    }
};
} // namespace

TEST(ParticleGeometry, MeshWithoutColoursTakesTheParticleColour)
{
    TwoVertexMesh mesh;
    const ColorRGBA32 color{0x80402010u};
    Matrix4x4f R;
    R.SetTR(Vector3f(0.0f, 5.0f, 0.0f), AxisAngleToQuaternion(Vector3f(0.0f, 1.0f, 0.0f), 1.5707964f));
    // S scales the rotation part by 2 but leaves the translation alone. Vertex (1, 0, 0) becomes
    // (2, 0, 0), turns a quarter about y to (0, 0, -2), and ends at (0, 5, -2).
    Matrix4x4f S = R;
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            S.Get(row, column) *= 2.0f;
    struct Layout
    {
        uint32_t mask;
        uint32_t stride;
        uint32_t colorOffset;
    };
    // Position, colour and UV take 12 + 4 + 8 = 24 bytes. Bit 0x02 adds a 12-byte normal before
    // the colour, moving it to 24. Bit 0x20 adds a 16-byte tangent and leaves the colour at 24,
    // for 52 in all.
    for (const Layout layout : {Layout{0, 24, 12}, Layout{2, 36, 24}, Layout{0x22, 52, 24}})
    {
        std::vector<uint8_t> bytes(2 * layout.stride);
        uint8_t* out = bytes.data();
        ASSERT_TRUE(ParticleSystemRenderer::WriteMeshVertices(mesh.source, color, S, R, layout.mask, out));
        // The writer advances the caller's pointer, so ending exactly at the buffer's end proves
        // that the stride matches the layout.
        EXPECT_EQ(out, bytes.data() + bytes.size());
        for (int k = 0; k < 2; ++k)
        {
            uint32_t written;
            std::memcpy(&written, bytes.data() + k * layout.stride + layout.colorOffset, 4);
            EXPECT_EQ(written, color.rgba) << layout.mask;
            Vector3f position;
            std::memcpy(&position, bytes.data() + k * layout.stride, sizeof(position));
            ExpectNear(position, S.MultiplyPoint3(mesh.positions[k]));
        }
    }
}

TEST(ParticleGeometry, InvalidNormalTangentMaskWritesNothing)
{
    TwoVertexMesh mesh;
    LogCapture log;
    uint8_t bytes[64] = {};
    uint8_t* out = bytes;
    // 0x20 asks for tangents without normals, which is refused before the output pointer moves.
    EXPECT_FALSE(ParticleSystemRenderer::WriteMeshVertices(mesh.source, {0xFFFFFFFFu}, Matrix4x4f::identity,
                                                           Matrix4x4f::identity, 0x20, out));
    EXPECT_EQ(out, bytes);
    EXPECT_TRUE(log.Has("Invalid normalTangentMask"));
    // A channel mask with bit 0x20 yields 0x22 even when 0x02 is absent, as 0x21 shows, so the
    // refused value 0x20 does not come out of these inputs.
    EXPECT_EQ(MeshNormalTangentMask(0x2F), 0x22u);
    EXPECT_EQ(MeshNormalTangentMask(0x21), 0x22u);
    EXPECT_EQ(MeshNormalTangentMask(0x0F), 0x02u);
    EXPECT_EQ(MeshNormalTangentMask(0x0D), 0x00u);
}
