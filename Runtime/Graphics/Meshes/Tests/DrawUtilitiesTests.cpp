// The immediate draws (sub-meshes, meshes drawn now, draws without geometry) on the
// recording null device, with real meshes and the current camera stood in for.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/NullVertexBuffers.h"
#include "Runtime/Graphics/Meshes/DrawUtilities.h"
#include "Runtime/Graphics/Meshes/Tests/MeshTestEnvironment.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/CameraTargetHooks.h"

namespace
{
// The null device, keeping the draws without geometry; its buffers keep the device's view
// and world matrices of their last draw.
class ImmediateDrawDevice : public NullGfxDevice
{
public:
    // Each draw overwrites both matrices, so after several draws only the last one can be checked.
    // They are copied before the base class records the draw.
    class MatrixKeepingVBO : public NullVBO
    {
    public:
        void DrawVBO(const VertexChannelMap& channels, uint32_t firstIndexByte, uint32_t indexCount,
                     int32_t topology, uint32_t firstVertex, uint32_t vertexCount) override
        {
            // Read through GetGfxDevice(), so the test's device has to be installed before
            // anything draws. A copy is needed because the immediate draws put the device's view
            // back before they return, and looking at the device afterwards would show only the
            // restored one.
            viewAtDraw = GetGfxDevice()->GetViewMatrix();
            worldAtDraw = GetGfxDevice()->GetWorldMatrix();
            NullVBO::DrawVBO(channels, firstIndexByte, indexCount, topology, firstVertex, vertexCount);
        }

        Matrix4x4f viewAtDraw;
        Matrix4x4f worldAtDraw;
    };

    // Every buffer this device makes is a MatrixKeepingVBO. The static casts in SetUp and BufferOf
    // rely on that, so another buffer type here would break them.
    VBO* CreateVBO() override
    {
        VBO* vbo = VEXEL_NEW(MatrixKeepingVBO, kMemGfxDevice);
        RegisterVBO(vbo);
        return vbo;
    }
    // The topology is written as its number: a draw of kPrimitiveTriangles with 3 vertices and 1
    // instance becomes "DrawNullGeometry(0, 3, 1)".
    void DrawNullGeometry(GfxPrimitiveType topology, int32_t vertexCount, int32_t instanceCount) override
    {
        calls.push_back("DrawNullGeometry(" + std::to_string(topology) + ", " + std::to_string(vertexCount) +
                        ", " + std::to_string(instanceCount) + ")");
    }
    void DrawNullGeometryIndirect(GfxPrimitiveType topology, ComputeBufferID buffer, uint32_t offset) override
    {
        calls.push_back("DrawNullGeometryIndirect(" + std::to_string(topology) + ", " +
                        std::to_string(buffer) + ", " + std::to_string(offset) + ")");
    }

    // In call order and not cleared between draws, so a test that draws repeatedly looks at
    // back().
    std::vector<std::string> calls;
};

// Each drawn range as "firstByte count topology firstVertex vertexCount".
std::vector<std::string> DrawnRanges(const NullVBO& vbo)
{
    std::vector<std::string> draws;
    for (const NullVBO::Draw& d : vbo.GetDraws())
        draws.push_back(std::to_string(d.firstIndexByte) + " " + std::to_string(d.indexCount) + " " +
                        std::to_string(d.topology) + " " + std::to_string(d.firstVertex) + " " +
                        std::to_string(d.vertexCount));
    return draws;
}

// Installs the recording device for one test, owns the meshes made through MakeMesh and puts the
// global graphics caps back at the end.
class DrawUtilitiesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The caps are global and some tests switch instancing and compute on or off, so a copy is
        // kept for TearDown to restore.
        m_SavedCaps = GetGraphicsCaps();
        SetGfxDevice(&device);
        vbo = static_cast<ImmediateDrawDevice::MatrixKeepingVBO*>(device.CreateVBO());
        // Tests compare the recorded masks with this number literally, so the two must change
        // together.
        channels.channelMask = 0x13;
    }
    void TearDown() override
    {
        // The meshes go first, while the device their buffers came from is still installed; the
        // device is uninstalled only after its own buffer is deleted.
        for (Mesh* mesh : m_Meshes)
            DeleteObject(mesh);
        device.DeleteVBO(vbo);
        SetGfxDevice(nullptr);
        GetGraphicsCaps() = m_SavedCaps;
    }

    // A mesh of eleven vertices whose sub-meshes draw as "0 6 0 0 4", "12 3 0 4 3" and
    // "18 4 1 7 4" (the first `subMeshes` of them), or with one sub-mesh and no indices.
    Mesh& MakeMesh(uint32_t subMeshes = 3, bool withIndices = true)
    {
        Mesh* mesh = NewMesh();
        // The fixture owns the mesh, so the returned reference is good until TearDown.
        m_Meshes.push_back(mesh);
        // Eleven vertices are just enough for the highest index below, 10.
        mesh->SetVertexFormat(11, 1);
        struct Part
        {
            std::vector<uint16_t> indices;
            int32_t topology;
        };
        // Each part uses its own run of vertices (0 to 3, 4 to 6, 7 to 10), so a range taken from
        // the wrong sub-mesh shows up. With two bytes an index the parts start at byte 0, 6 * 2 =
        // 12 and (6 + 3) * 2 = 18.
        const Part parts[] = {{{0, 1, 2, 0, 2, 3}, kPrimitiveTriangles},
                              {{4, 5, 6}, kPrimitiveTriangles},
                              {{7, 8, 9, 10}, kPrimitiveTriangleStrip}};
        // Zero sub-meshes is allowed and skips the loop below; more than three would read past
        // `parts`.
        mesh->SetSubMeshCount(withIndices ? subMeshes : 1);
        for (uint32_t s = 0; withIndices && s < subMeshes; ++s)
        {
            mesh->ReplaceSubMeshIndices(s, static_cast<uint32_t>(parts[s].indices.size()),
                                        parts[s].indices.data(), parts[s].topology, kIndicesFrom16Bit);
            mesh->ComputeSubMeshVertexRange(s);
        }
        return *mesh;
    }
    // The mesh's own buffer for the fixture's channels, or null when it has none.
    ImmediateDrawDevice::MatrixKeepingVBO* BufferOf(Mesh& mesh)
    {
        // The cast keeps a null pointer null, so callers can test the result directly.
        return static_cast<ImmediateDrawDevice::MatrixKeepingVBO*>(
            mesh.GetVertexBuffer(channels.channelMask));
    }
    static std::vector<uint32_t> DrawnMasks(const NullVBO& buffer)
    {
        std::vector<uint32_t> masks;
        // Copied out: the map is packed, its fields are not aligned for a reference.
        for (const NullVBO::Draw& d : buffer.GetDraws())
            masks.push_back(uint32_t{d.channels.channelMask});
        return masks;
    }
    // The offset lands in the fourth column, which is why the tests read z back as Get(2, 3).
    static Matrix4x4f Translation(float x, float y, float z)
    {
        Matrix4x4f m;
        m.SetTranslate(Vector3f(x, y, z));
        return m;
    }

    ImmediateDrawDevice device;
    ScopedHookOverride<CameraTargetHooks> cameraHooks;
    // Used only where a test passes a buffer to DrawVBOSubMesh itself; the other mesh draws go to
    // the buffer BufferOf returns.
    ImmediateDrawDevice::MatrixKeepingVBO* vbo = nullptr;
    VertexChannelMap channels;

private:
    std::vector<Mesh*> m_Meshes;
    GraphicsCaps m_SavedCaps;
};

TEST_F(DrawUtilitiesTest, ASubMeshIndexIsLimitedToTheSubMeshesThereAre)
{
    Mesh& mesh = MakeMesh();
    // 1 and 2 exist and are drawn as they are, 7 is brought down to the last sub-mesh, 2, and -3
    // up to 0.
    for (const int32_t subMesh : {1, 2, 7, -3})
        DrawVBOSubMesh(*vbo, mesh, channels, subMesh);
    EXPECT_EQ(DrawnRanges(*vbo),
              (std::vector<std::string>{"12 3 0 4 3", "18 4 1 7 4", "18 4 1 7 4", "0 6 0 0 4"}));
    EXPECT_EQ(DrawnMasks(*vbo)[0], 0x13u);
}

TEST_F(DrawUtilitiesTest, AMeshWithoutSubMeshesOrBufferDrawsNothing)
{
    Mesh& empty = MakeMesh(0);
    DrawVBOSubMesh(*vbo, empty, channels, 0);
    DrawMeshSubset(channels, empty, 0);
    DrawMeshNowWithMatrix(channels, empty, Translation(1, 2, 3), 0);
    // -1 asks for every sub-mesh, which here is none.
    DrawMeshNowWithMatrix(channels, empty, Translation(1, 2, 3), -1);
    EXPECT_TRUE(vbo->GetDraws().empty());
    EXPECT_EQ(BufferOf(empty), nullptr);

    // One sub-mesh but no indices: the sub-mesh count alone does not give a mesh a buffer.
    Mesh& withoutIndices = MakeMesh(1, false);
    DrawMeshSubset(channels, withoutIndices, 0);
    EXPECT_EQ(BufferOf(withoutIndices), nullptr);
    EXPECT_TRUE(vbo->GetDraws().empty());
}

TEST_F(DrawUtilitiesTest, DrawingEverySubMeshNowDrawsEachUnderTheCameraAndPutsTheMatricesBack)
{
    Mesh& mesh = MakeMesh();
    // View, world, camera and object matrices all differ, so one left behind on the device cannot
    // pass for the restored one.
    const Matrix4x4f view = Translation(0, 0, -5);
    const Matrix4x4f world = Translation(7, 8, 9);
    device.SetViewMatrix(view);
    device.SetWorldMatrix(world);
    // Translation is static, so the lambda needs no capture. Returning true reports that there is
    // a current camera.
    cameraHooks.Entries().getCurrentCameraWorldToCamera = [](Matrix4x4f& matrix)
    {
        matrix = Translation(0, 0, -10);
        return true;
    };
    DrawMeshNowWithMatrix(channels, mesh, Translation(1, 2, 3), -1);
    ASSERT_NE(BufferOf(mesh), nullptr);
    // A sub-mesh index of -1 draws them all, in index order and into the mesh's own buffer.
    EXPECT_EQ(DrawnRanges(*BufferOf(mesh)),
              (std::vector<std::string>{"0 6 0 0 4", "12 3 0 4 3", "18 4 1 7 4"}));
    EXPECT_EQ(DrawnMasks(*BufferOf(mesh)), (std::vector<uint32_t>{0x13, 0x13, 0x13}));
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(device.GetViewMatrix()[i], view[i]) << i;
        EXPECT_EQ(device.GetWorldMatrix()[i], world[i]) << i;
    }
}

TEST_F(DrawUtilitiesTest, AMeshDrawnNowUsesTheCameraViewAndTheObjectMatrix)
{
    Mesh& mesh = MakeMesh(1);
    struct Case
    {
        bool hasCamera;
        float expectedViewZ;
    };
    // With a camera its view (-10) is used for the draw; without one the view already on the
    // device (-5) stays.
    for (const Case c : {Case{true, -10.0f}, Case{false, -5.0f}})
    {
        SCOPED_TRACE(c.hasCamera);
        device.SetViewMatrix(Translation(0, 0, -5));
        using GetMatrix = bool (*)(Matrix4x4f&);
        const GetMatrix camera = [](Matrix4x4f& matrix)
        {
            matrix = Translation(0, 0, -10);
            return true;
        };
        const GetMatrix noCamera = [](Matrix4x4f&) { return false; };
        cameraHooks.Entries().getCurrentCameraWorldToCamera = c.hasCamera ? camera : noCamera;
        // The quaternion holds the sine and cosine of half the angle: 0.7071 is both for 45
        // degrees, hence a turn of 90.
        DrawMeshNow(channels, mesh, Vector3f(1, 2, 3), Quaternionf(0, 0, 0.70710678f, 0.70710678f), 0);
        // Seen from the buffer's draw: the device's matrices while the sub-mesh draws.
        ASSERT_NE(BufferOf(mesh), nullptr);
        const Matrix4x4f& viewAtDraw = BufferOf(mesh)->viewAtDraw;
        const Matrix4x4f& worldAtDraw = BufferOf(mesh)->worldAtDraw;
        EXPECT_FLOAT_EQ(viewAtDraw.Get(2, 3), c.expectedViewZ);
        // A quarter turn about z, moved to (1, 2, 3): x goes to y.
        EXPECT_NEAR(worldAtDraw.Get(1, 0), 1.0f, 1e-6f);
        EXPECT_NEAR(worldAtDraw.Get(0, 0), 0.0f, 1e-6f);
        EXPECT_FLOAT_EQ(worldAtDraw.Get(0, 3), 1.0f);
        EXPECT_FLOAT_EQ(worldAtDraw.Get(2, 3), 3.0f);
        // The camera's view lasts only for the draw; afterwards the device has its own again in
        // both cases.
        EXPECT_FLOAT_EQ(device.GetViewMatrix().Get(2, 3), -5.0f);
    }
}

TEST_F(DrawUtilitiesTest, AProceduralDrawReachesTheDeviceAndIsCounted)
{
    // Starting at 2 shows that the draw adds to the counter instead of setting it.
    device.GetFrameStats().frame.drawCalls = 2;
    DrawProcedural(kPrimitiveTriangles, 3, 1);
    // A reference, so the checks further down see the counts of the later draws too.
    const auto& frame = device.GetFrameStats().frame;
    EXPECT_EQ(device.calls, (std::vector<std::string>{"DrawNullGeometry(0, 3, 1)"}));
    EXPECT_EQ(frame.drawCalls, 3);
    EXPECT_EQ(frame.triangles, 3);
    EXPECT_EQ(frame.primitives, 3);
    EXPECT_EQ(frame.vertices, 3);

    // More than one instance needs this cap; without it the draw is refused with a log message.
    GetGraphicsCaps().hasInstancing = true;
    DrawProcedural(kPrimitivePoints, 4, 5);
    EXPECT_EQ(device.calls.back(), "DrawNullGeometry(5, 4, 5)");
    // 3 from the first draw plus 4 * 5 from this one.
    EXPECT_EQ(frame.vertices, 23);
    // Counts past 32 bits saturate instead of wrapping.
    DrawProcedural(kPrimitivePoints, 0x10000, 0x10000);
    // 65536 * 65536 is 2 to the 32nd, which cut to 32 bits would add 0 and leave 23.
    EXPECT_EQ(frame.vertices, INT32_MAX);
}

TEST_F(DrawUtilitiesTest, ProceduralDrawsTheDeviceCannotDoOnlyLog)
{
    struct Case
    {
        bool instancing, compute;
        ComputeBufferID buffer;
        int32_t instances;
        bool indirect;
        const char* expected;
    };
    // Each case lacks one requirement. A direct draw needs instancing only for several instances,
    // while an indirect one needs instancing, compute shaders and a nonzero buffer. `buffer` is
    // read only by indirect cases, `instances` only by direct ones.
    const Case cases[] = {
        {false, true, 1, 2, false, "Can't do instanced Graphics.DrawProcedural"},
        {false, true, 1, 0, true, "Can't do indirect Graphics.DrawProcedural"},
        {true, false, 1, 0, true, "Can't do indirect Graphics.DrawProcedural"},
        {true, true, 0, 0, true, "Graphics.DrawProcedural with invalid buffer"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        GetGraphicsCaps().hasInstancing = c.instancing;
        GetGraphicsCaps().hasComputeShaders = c.compute;
        // Made anew for each case, before the draw, so Texts() holds that case's message alone.
        LogCapture log;
        if (c.indirect)
            DrawProceduralIndirect(kPrimitiveTriangles, c.buffer, 16);
        else
            DrawProcedural(kPrimitiveTriangles, 3, c.instances);
        EXPECT_EQ(log.Texts(), std::vector<std::string>{c.expected});
        // The device is shared by all the cases, so a refused draw must leave neither a call nor a
        // count.
        EXPECT_TRUE(device.calls.empty());
        EXPECT_EQ(device.GetFrameStats().frame.drawCalls, 0);
    }
}

TEST_F(DrawUtilitiesTest, AnIndirectDrawPassesTheBufferAndCountsOne)
{
    GetGraphicsCaps().hasInstancing = true;
    GetGraphicsCaps().hasComputeShaders = true;
    DrawProceduralIndirect(kPrimitiveLines, 7, 16);
    const auto& frame = device.GetFrameStats().frame;
    EXPECT_EQ(device.calls, (std::vector<std::string>{"DrawNullGeometryIndirect(3, 7, 16)"}));
    // One for each of the four counters makes 4.
    EXPECT_EQ(frame.drawCalls + frame.triangles + frame.primitives + frame.vertices, 4);
}
} // namespace
