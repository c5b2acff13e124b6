// The immediate draws (sub-meshes, meshes drawn now, draws without geometry) and the clear
// and fixed-function state bridges, on the recording null device with the meshes and the
// current camera stood in for.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/NullVertexBuffers.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Shaders/PropertySheet.h"
#include "Runtime/Graphics/Textures/CameraTargetHooks.h"
#include "Runtime/Graphics/Textures/DrawUtilities.h"
#include "Runtime/Graphics/Textures/MeshDrawHooks.h"
#include "Runtime/Graphics/Textures/RenderStateBridges.h"

using ShaderKit::FloatVal;
using ShaderKit::PropertySheet;
using ShaderKit::VectorVal;

namespace
{
// The null device, also keeping the draws without geometry, the values set, and the
// recording operations' arguments; it can be put into recording.
class DrawTestDevice : public NullGfxDevice
{
public:
    // Sets the base device's flag directly, without beginning a display list. It is separate from
    // SetRecordingCalls, which makes the null device keep a log of its ordinary calls.
    void SetRecordingDisplayList(bool recording) { m_IsRecording = recording; }

    void DrawNullGeometry(GfxPrimitiveType topology, int32_t vertexCount, int32_t instanceCount) override
    {
        // The overrides in this class only write to calls and don't pass on to NullGfxDevice, so
        // what they see is missing from GetRecordedCalls.
        Log("DrawNullGeometry", topology, vertexCount, instanceCount);
    }
    void DrawNullGeometryIndirect(GfxPrimitiveType topology, ComputeBufferID buffer, uint32_t offset) override
    {
        Log("DrawNullGeometryIndirect", topology, buffer, offset);
    }
    void SetMaterial(const ColorRGBAf& ambient, const ColorRGBAf& diffuse, const ColorRGBAf& specular,
                     const ColorRGBAf& emissive, float shininess) override
    {
        // Logs a different channel of each colour, so with one colour of four distinct channels
        // given to several arguments, each still leaves a recognisable number.
        Log("SetMaterial", ambient.r, diffuse.g, specular.b, emissive.a, shininess);
    }
    void EnableFog(const GfxFogParams& fog) override
    {
        Log("EnableFog", fog.mode, fog.start, fog.end, fog.density, fog.color.r, fog.color.g);
    }
    void RecordSetBlendState(const DeviceBlendState*, const FloatVal& alphaRef,
                             const PropertySheet* context) override
    {
        // The comparison is logged as "sheet" or "other", and shows whether the operation got the
        // sheet named by ExpectSheet. The blend state itself is not logged.
        Log("RecordSetBlendState", Pair(alphaRef), context == m_Sheet);
    }
    void RecordSetMaterial(const VectorVal& ambient, const VectorVal& diffuse, const VectorVal& specular,
                           const VectorVal& emissive, const FloatVal& shininess,
                           const PropertySheet* context) override
    {
        Log("RecordSetMaterial", Pair(ambient.x), diffuse.name, specular.name, emissive.name, Pair(shininess),
            context == m_Sheet);
    }
    void RecordSetColor(const VectorVal& color, const PropertySheet* context) override
    {
        Log("RecordSetColor", color.name, context == m_Sheet);
    }
    void RecordEnableFog(int32_t mode, const FloatVal& start, const FloatVal& end, const FloatVal& density,
                         const VectorVal& color, const PropertySheet* context) override
    {
        Log("RecordEnableFog", mode, Pair(start), Pair(end), Pair(density), color.name, context == m_Sheet);
    }

    void ExpectSheet(const PropertySheet* sheet) { m_Sheet = sheet; }
    std::vector<std::string> calls;

private:
    // Writes value and property index together, so a test can tell a bound value from a constant:
    // a constant 0.5 is "(0.5 -1)", a value bound to property 7 is "(0 7)".
    static std::string Pair(const FloatVal& value)
    {
        return "(" + Text(value.value) + " " + std::to_string(value.name) + ")";
    }
    // These overloads win over the template below when the type matches exactly. They are needed:
    // std::to_string takes no string, would print a bool as 1 or 0, and a float as 0.250000
    // instead of 0.25.
    static std::string Text(const std::string& value) { return value; }
    static std::string Text(bool value) { return value ? "sheet" : "other"; }
    static std::string Text(float value)
    {
        char text[32];
        snprintf(text, sizeof(text), "%g", value);
        return text;
    }
    template <typename T> static std::string Text(T value) { return std::to_string(value); }
    // The fold over the comma operator runs left to right. The separator is empty for the first
    // argument and ", " from then on, so the text has no trailing comma.
    template <typename... Args> void Log(const char* name, const Args&... args)
    {
        std::string text = std::string(name) + "(";
        const char* separator = "";
        ((text += separator + Text(args), separator = ", "), ...);
        calls.push_back(text + ")");
    }

    const PropertySheet* m_Sheet = nullptr;
};

// Stands for a mesh: only its address reaches the mesh hooks, which answer from the fixture.
struct MeshStandIn
{
    int unused = 0;
};

// The mesh hooks are plain function pointers, so their lambdas can't capture the fixture and reach
// it through s_Test. A test steers them by changing subMeshes and hasBuffer, then reads the draws
// back from the null buffer.
class DrawUtilitiesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The caps are global and several tests change them, so TearDown puts this copy back.
        m_SavedCaps = GetGraphicsCaps();
        SetGfxDevice(&device);
        s_Test = this;
        meshHooks.Entries() =
            MeshDrawHooks{[](const Mesh&) { return static_cast<uint32_t>(s_Test->subMeshes.size()); },
                          [](const Mesh&, uint32_t index) { return s_Test->subMeshes[index]; },
                          [](Mesh&, uint32_t mask) -> VBO*
                          {
                              // The mask is noted before the answer is chosen, so a request is
                              // seen even when it gets no buffer.
                              s_Test->askedMasks.push_back(mask);
                              return s_Test->hasBuffer ? s_Test->vbo : nullptr;
                          }};
        vbo = static_cast<NullVBO*>(device.CreateVBO());
        channels.channelMask = 0x13;
    }
    void TearDown() override
    {
        // The buffer goes back to the device that made it while that device is still installed.
        device.DeleteVBO(vbo);
        SetGfxDevice(nullptr);
        GetGraphicsCaps() = m_SavedCaps;
        s_Test = nullptr;
    }

    // The result is good only as an address. The hooks ignore it, and nothing may read a Mesh
    // through it.
    Mesh& TheMesh() { return reinterpret_cast<Mesh&>(standIn); }
    // Each drawn range as "firstByte count topology firstVertex vertexCount".
    std::vector<std::string> Draws() const
    {
        std::vector<std::string> draws;
        for (const NullVBO::Draw& d : vbo->GetDraws())
            draws.push_back(std::to_string(d.firstIndexByte) + " " + std::to_string(d.indexCount) + " " +
                            std::to_string(d.topology) + " " + std::to_string(d.firstVertex) + " " +
                            std::to_string(d.vertexCount));
        return draws;
    }
    static Matrix4x4f Translation(float x, float y, float z)
    {
        Matrix4x4f m;
        m.SetTranslate(Vector3f(x, y, z));
        return m;
    }

    DrawTestDevice device;
    ScopedHookOverride<MeshDrawHooks> meshHooks;
    ScopedHookOverride<CameraTargetHooks> cameraHooks;
    // First index byte, index count, topology, first vertex, vertex count. The ranges follow each
    // other with 2-byte indices: 6 indices end at byte 12, 3 more at byte 18. The vertices
    // likewise start at 0, 4 and 7.
    std::vector<MeshDrawRange> subMeshes{{0, 6, kPrimitiveTriangles, 0, 4},
                                         {12, 3, kPrimitiveTriangles, 4, 3},
                                         {18, 4, kPrimitiveTriangleStrip, 7, 4}};
    bool hasBuffer = true;
    std::vector<uint32_t> askedMasks;
    NullVBO* vbo = nullptr;
    VertexChannelMap channels;
    MeshStandIn standIn;

private:
    static inline DrawUtilitiesTest* s_Test = nullptr;
    GraphicsCaps m_SavedCaps;
};

TEST_F(DrawUtilitiesTest, ASubMeshIndexIsLimitedToTheSubMeshesThereAre)
{
    // Index 7 is past the end and gives the last sub-mesh, the same as 2; -3 gives the first.
    // DrawVBOSubMesh clamps negative numbers, unlike DrawMeshNow and DrawMeshNowWithMatrix, where
    // -1 stands for every sub-mesh.
    for (const int32_t subMesh : {1, 2, 7, -3})
        DrawVBOSubMesh(*vbo, TheMesh(), channels, subMesh);
    EXPECT_EQ(Draws(), (std::vector<std::string>{"12 3 0 4 3", "18 4 1 7 4", "18 4 1 7 4", "0 6 0 0 4"}));
    // Copied out: the map is packed, its fields are not aligned for a reference.
    const uint32_t drawnMask = vbo->GetDraws()[0].channels.channelMask;
    EXPECT_EQ(drawnMask, 0x13u);
}

TEST_F(DrawUtilitiesTest, AMeshWithoutSubMeshesOrBufferDrawsNothing)
{
    // With a count of zero there is no last sub-mesh to clamp to, so index 0 has to draw nothing
    // as well. The buffer stays available here, which leaves the count as the only reason.
    subMeshes.clear();
    DrawMeshSubset(channels, TheMesh(), 0);
    DrawMeshNowWithMatrix(channels, TheMesh(), Translation(1, 2, 3), 0);
    DrawMeshNowWithMatrix(channels, TheMesh(), Translation(1, 2, 3), -1);
    EXPECT_TRUE(vbo->GetDraws().empty());

    subMeshes.push_back({0, 3, kPrimitiveTriangles, 0, 3});
    hasBuffer = false;
    DrawMeshSubset(channels, TheMesh(), 0);
    EXPECT_TRUE(vbo->GetDraws().empty());
    // The buffer was asked for with the map's channel mask, so the draw stopped at the null answer
    // and not before it.
    EXPECT_EQ(askedMasks.back(), 0x13u);
}

TEST_F(DrawUtilitiesTest, WithoutMeshHooksNothingIsDrawn)
{
    // Lies over the fixture's override for the length of this test and leaves the hooks empty. The
    // buffer is passed in directly below, but the sub-mesh's range would still have to come from a
    // hook.
    ScopedHookOverride<MeshDrawHooks> empty;
    DrawVBOSubMesh(*vbo, TheMesh(), channels, 0);
    DrawMeshNow(channels, TheMesh(), Vector3f(1, 0, 0), Quaternionf::identity, -1);
    EXPECT_TRUE(vbo->GetDraws().empty());
}

TEST_F(DrawUtilitiesTest, DrawingEverySubMeshNowDrawsEachUnderTheCameraAndPutsTheMatricesBack)
{
    // Both differ from the camera's matrix and from the object's, so a matrix left behind by the
    // draw would show in the comparison at the end.
    const Matrix4x4f view = Translation(0, 0, -5);
    const Matrix4x4f world = Translation(7, 8, 9);
    device.SetViewMatrix(view);
    device.SetWorldMatrix(world);
    cameraHooks.Entries().getCurrentCameraWorldToCamera = [](Matrix4x4f& matrix)
    {
        matrix = Translation(0, 0, -10);
        return true;
    };
    DrawMeshNowWithMatrix(channels, TheMesh(), Translation(1, 2, 3), -1);
    EXPECT_EQ(Draws(), (std::vector<std::string>{"0 6 0 0 4", "12 3 0 4 3", "18 4 1 7 4"}));
    // The buffer is asked for once per sub-mesh, with the same mask each time.
    EXPECT_EQ(askedMasks, (std::vector<uint32_t>{0x13, 0x13, 0x13}));
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(device.GetViewMatrix()[i], view[i]) << i;
        EXPECT_EQ(device.GetWorldMatrix()[i], world[i]) << i;
    }
}

TEST_F(DrawUtilitiesTest, AMeshDrawnNowUsesTheCameraViewAndTheObjectMatrix)
{
    struct Case
    {
        bool hasCamera;
        float expectedViewZ;
    };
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
        // Seen from the buffer's draw: the device's matrices while the sub-mesh draws.
        static Matrix4x4f viewAtDraw, worldAtDraw;
        // The range is asked for in the course of the draw, after the matrices are set, which
        // makes this hook a place to see them. Reading the device afterwards would show only the
        // restored ones.
        meshHooks.Entries().getSubMeshRange = [](const Mesh&, uint32_t)
        {
            viewAtDraw = GetGfxDevice()->GetViewMatrix();
            worldAtDraw = GetGfxDevice()->GetWorldMatrix();
            return MeshDrawRange{0, 3, kPrimitiveTriangles, 0, 3};
        };
        // The quaternion is (0, 0, sin 45, cos 45), a turn of 90 degrees about z. Without a camera
        // the view that was already on the device, z = -5, stays in use.
        DrawMeshNow(channels, TheMesh(), Vector3f(1, 2, 3), Quaternionf(0, 0, 0.70710678f, 0.70710678f), 0);
        EXPECT_FLOAT_EQ(viewAtDraw.Get(2, 3), c.expectedViewZ);
        // A quarter turn about z, moved to (1, 2, 3): x goes to y.
        EXPECT_NEAR(worldAtDraw.Get(1, 0), 1.0f, 1e-6f);
        EXPECT_NEAR(worldAtDraw.Get(0, 0), 0.0f, 1e-6f);
        EXPECT_FLOAT_EQ(worldAtDraw.Get(0, 3), 1.0f);
        EXPECT_FLOAT_EQ(worldAtDraw.Get(2, 3), 3.0f);
        EXPECT_FLOAT_EQ(device.GetViewMatrix().Get(2, 3), -5.0f);
    }
}

TEST_F(DrawUtilitiesTest, AProceduralDrawReachesTheDeviceAndIsCounted)
{
    // Starting from 2 shows that the draw adds to the counter and doesn't set it.
    device.GetFrameStats().frame.drawCalls = 2;
    DrawProcedural(kPrimitiveTriangles, 3, 1);
    // A reference, so the checks after the later draws see the updated counters.
    const auto& frame = device.GetFrameStats().frame;
    EXPECT_EQ(device.calls, (std::vector<std::string>{"DrawNullGeometry(0, 3, 1)"}));
    EXPECT_EQ(frame.drawCalls, 3);
    EXPECT_EQ(frame.triangles, 3);
    EXPECT_EQ(frame.primitives, 3);
    EXPECT_EQ(frame.vertices, 3);

    GetGraphicsCaps().hasInstancing = true;
    DrawProcedural(kPrimitivePoints, 4, 5);
    EXPECT_EQ(device.calls.back(), "DrawNullGeometry(5, 4, 5)");
    // The 3 vertices from before plus 4 vertices for each of 5 instances. The next draw asks for
    // 0x10000 * 0x10000, which is 2 to the 32nd and would wrap to 0.
    EXPECT_EQ(frame.vertices, 23);
    // Counts past 32 bits saturate instead of wrapping.
    DrawProcedural(kPrimitivePoints, 0x10000, 0x10000);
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
    // Each row takes away one thing a draw needs. An indirect draw needs instancing and compute
    // shaders, so it is refused when either is missing; the last row has both and fails on buffer
    // 0 alone.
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
        LogCapture log;
        if (c.indirect)
            DrawProceduralIndirect(kPrimitiveTriangles, c.buffer, 16);
        else
            DrawProcedural(kPrimitiveTriangles, 3, c.instances);
        // Exactly one message, no device call and no counted draw: the refusal comes before any
        // side effect.
        EXPECT_EQ(log.Texts(), std::vector<std::string>{c.expected});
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
    // The vertex count lies in the buffer and is not known here, so the draw counts as one in each
    // of the four counters.
    EXPECT_EQ(frame.drawCalls + frame.triangles + frame.primitives + frame.vertices, 4);
}

class RenderStateBridgesTest : public DrawUtilitiesTest
{
protected:
    void SetUp() override
    {
        // The base part comes first, because it installs the device that the rest of this setup
        // uses.
        DrawUtilitiesTest::SetUp();
        cutoff.Init("_DrawTestCutoff");
        tint.Init("_DrawTestTint");
        sheet.SetFloat(cutoff, 0.25f);
        // Four different channels, so the log shows which of them ended up where.
        sheet.SetVector(tint, Vector4f(0.5f, 0.75f, 1.0f, 0.125f));
        device.ExpectSheet(&sheet);
        device.SetRecordingCalls(true);
    }
    // Mixes the kinds of value the bridges have to handle: a float bound to a property, a vector
    // bound as a whole, a vector with only x bound, and plain constants. Both tests below run the
    // same calls and differ only in whether the device is recording.
    void SetAll()
    {
        const FloatVal bound = FloatVal::Property(cutoff.index);
        VectorVal boundColor;
        boundColor.name = tint.index;
        VectorVal perChannel = VectorVal::Constant(0.0f, 1.0f, 0.5f, 1.0f);
        // Only this channel comes from the sheet, 0.25 in place of the constant 0; the other three
        // stay as given.
        perChannel.x = bound;
        SetBlendStateBound(nullptr, bound, sheet);
        SetMaterialBound(perChannel, boundColor, boundColor, boundColor, FloatVal{0.5f}, sheet);
        SetColorBound(boundColor, sheet);
        SetFogBound(1, FloatVal{2.0f}, bound, FloatVal{0.0625f}, perChannel, sheet);
    }
    // Puts the calls seen by the overrides first and the null device's own log after them, so the
    // result is not in the order of the calls. SetMaterial and EnableFog are therefore expected
    // before SetBlendState, though SetAll sets the blend state first.
    std::vector<std::string> DeviceCalls() const
    {
        std::vector<std::string> calls(device.calls);
        for (const core::string& call : device.GetRecordedCalls())
            calls.emplace_back(call.c_str());
        return calls;
    }

    FastPropertyName cutoff, tint;
    PropertySheet sheet;
};

TEST_F(RenderStateBridgesTest, NotRecordingTheBoundValuesResolveAgainstTheSheet)
{
    SetAll();
    EXPECT_EQ(DeviceCalls(),
              (std::vector<std::string>{"SetMaterial(0.25, 0.75, 1, 0.125, 0.5)",
                                        "EnableFog(1, 2, 0.25, 0.0625, 0.25, 1)", "SetBlendState(null, 0.25)",
                                        "SetColor(0.5, 0.75, 1, 0.125)"}));
}

TEST_F(RenderStateBridgesTest, WhileRecordingTheRecordingOperationsGetTheUnresolvedPairs)
{
    device.SetRecordingDisplayList(true);
    SetAll();
    // Property indices are handed out at run time, so the expected text is built from them.
    const std::string c = std::to_string(cutoff.index), t = std::to_string(tint.index);
    EXPECT_EQ(device.calls,
              (std::vector<std::string>{
                  "RecordSetBlendState((0 " + c + "), sheet)",
                  "RecordSetMaterial((0 " + c + "), " + t + ", " + t + ", " + t + ", (0.5 -1), sheet)",
                  "RecordSetColor(" + t + ", sheet)",
                  "RecordEnableFog(1, (2 -1), (0 " + c + "), (0.0625 -1), -1, sheet)"}));
    // Nothing went to the ordinary state calls; a value resolved now would be fixed in the list,
    // instead of being looked up when the list is played.
    EXPECT_TRUE(device.GetRecordedCalls().empty());
}

TEST_F(RenderStateBridgesTest, TheClearGoesToTheCurrentTarget)
{
    const float color[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    ClearActiveRenderTarget(kGfxClearColor | kGfxClearDepth, color, 1.0f, 3);
    // The first 3 is the two clear flags combined, the last one the stencil value passed in.
    EXPECT_EQ(DeviceCalls(), std::vector<std::string>{"Clear(3, 0.25, 0.5, 0.75, 1, 1, 3)"});
}
} // namespace
