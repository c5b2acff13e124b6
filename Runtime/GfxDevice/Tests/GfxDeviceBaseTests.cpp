// What the device base does on its own, over the recording null device: its answers, its
// refusals, presenting, the world matrix with its transform type, the projection flip, the
// immediate-mode shapes, plug-in markers, the real-device accessor and the device projection
// conversion.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/PluginRenderEvents.h"
#include "Runtime/GfxDevice/Tests/ScopedGraphicsCaps.h"

namespace
{
// Gives the sixteen elements different non-zero values, 1 to 16, so that a swapped, skipped or
// negated element shows in a comparison.
Matrix4x4f NumberedMatrix()
{
    Matrix4x4f m;
    for (int i = 0; i < 16; ++i)
        m[i] = static_cast<float>(i + 1);
    return m;
}

// Copies the device's log into standard strings, so that one expectation can compare a whole call
// sequence and print it on failure.
std::vector<std::string> Calls(const NullGfxDevice& device)
{
    std::vector<std::string> calls;
    for (const core::string& call : device.GetRecordedCalls())
        calls.emplace_back(call.c_str());
    return calls;
}

// gtest builds a new fixture for each test, so each starts with its own device and a log that
// holds just the calls of that test.
struct RecordingDevice : testing::Test
{
    NullGfxDevice device;
    RecordingDevice() { device.SetRecordingCalls(true); }
};
} // namespace

TEST_F(RecordingDevice, BaseAnswers)
{
    ScopedGraphicsCaps caps;
    // The limit is inclusive and holds for each side by itself: 2048 by 2048 passes, while 2049 on
    // one side fails even with 1 on the other.
    caps->maxRenderTextureSize = 2048;
    int32_t tileWidth = 0, tileHeight = 0;
    device.GetSparseTextureTileSize(11, 512, 256, 4, 3, 0, &tileWidth, &tileHeight);
    EXPECT_EQ(tileWidth, 1);
    EXPECT_EQ(tileHeight, 1);
    EXPECT_FALSE(device.IsRenderTargetSizeSupported(2049, 1, 0, 0));
    EXPECT_FALSE(device.IsRenderTargetSizeSupported(1, 2049, 0, 0));
    EXPECT_TRUE(device.IsRenderTargetSizeSupported(2048, 2048, 0, 0));
    EXPECT_EQ(device.GetDefaultRTFormat(), 0);
    EXPECT_EQ(device.GetDefaultHDRRTFormat(), 2);
    EXPECT_EQ(device.CreateComputeProgram(nullptr, 0), 0u);
    EXPECT_EQ(device.GetNativeTexturePointer(11), nullptr);
    EXPECT_EQ(device.TextureNameFromNative(77), 77u);
    // IDs count up by one per request. The first value is left open, so the test only compares the
    // two.
    const ComputeBufferID first = device.CreateComputeBufferID();
    EXPECT_EQ(device.CreateComputeBufferID(), first + 1);
    EXPECT_FALSE(device.IsRecording());
    EXPECT_TRUE(device.IsThreadable());

    RenderSurfaceBase color, depth;
    device.SetBackBufferColorSurface(&color);
    device.SetBackBufferDepthSurface(&depth);
    EXPECT_EQ(device.GetBackBufferColorSurface(), &color);
    EXPECT_EQ(device.GetBackBufferDepthSurface(), &depth);
    RenderSurfaceHandle targets[] = {&color};
    // The last argument, 0xFF, does not show in the log: the call arrives as SetRenderTargets with
    // the count and the values 2 and 3. As this is the single entry, it also shows that the
    // queries and setters above record nothing.
    device.SetRenderTargetsWithFlags(1, targets, &depth, 2, 3, 0xFF);
    EXPECT_EQ(Calls(device), (std::vector<std::string>{"SetRenderTargets(1, ptr, 2, 3)"}));
}

TEST_F(RecordingDevice, RecordingAndMainThreadShadersAreRefusedWithoutEffect)
{
    LogCapture log;
    const ShaderKit::VectorVal red = ShaderKit::VectorVal::Constant(1, 0, 0, 1);
    const ShaderKit::FloatVal half{0.5f};
    // Each of the four recording calls logs the same refusal and leaves the state alone. The fog
    // mode proves the second part: linear fog is asked for, yet the mode stays disabled.
    device.RecordSetBlendState(nullptr, half, nullptr);
    device.RecordSetMaterial(red, red, red, red, half, nullptr);
    device.RecordSetColor(red, nullptr);
    device.RecordEnableFog(kGfxFogLinear, half, half, half, red, nullptr);
    EXPECT_EQ(log.Count("GfxDevice does not support recording"), 4);
    EXPECT_EQ(device.GetFogParams().mode, kGfxFogDisabled);

    GpuProgram* programs[kShaderTypeCount] = {};
    device.SetShadersMainThread(programs, nullptr);
    EXPECT_TRUE(log.Has("Don't call SetShadersMainThread on threadable device! Use GraphicsHelper instead"));
    // Four recording refusals and the one from SetShadersMainThread make five, so nothing else was
    // logged.
    EXPECT_EQ(log.Messages().size(), 5u);
    EXPECT_TRUE(device.GetRecordedCalls().empty());
}

TEST_F(RecordingDevice, InvertProjectionFlipsOnceAndRestoresExactly)
{
    // A reference into the device's own values, so the checks below see the flip in place without
    // fetching the matrix again.
    Matrix4x4f& projection = device.GetBuiltinParamValues().matrices[kShaderMatProj];
    projection = NumberedMatrix();
    // Neither 0.1 nor -3.3 has an exact binary form, so a restore that rounds would show in the
    // byte comparison at the end. Negating twice gives the same bits back.
    projection[5] = 0.1f;
    projection[13] = -3.3f;
    const Matrix4x4f original = projection;

    device.SetInvertProjection(true);
    // Asking again for the state already set must do nothing; a flip on every call would undo the
    // first one.
    device.SetInvertProjection(true);
    EXPECT_TRUE(device.GetInvertProjection());
    EXPECT_EQ(device.GetBuiltinParamValues().vectors[kShaderVecProjectionParams].x, -1.0f);
    // Only elements 5 and 13 change sign. Elements 1 and 9 are non-zero here too, so a flip that
    // reached them would be caught.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(projection[i], i == 5 || i == 13 ? -original[i] : original[i]) << i;

    device.SetInvertProjection(false);
    EXPECT_FALSE(device.GetInvertProjection());
    EXPECT_EQ(device.GetBuiltinParamValues().vectors[kShaderVecProjectionParams].x, 1.0f);
    EXPECT_EQ(std::memcmp(projection.GetPtr(), original.GetPtr(), sizeof(float) * 16), 0);
}

TEST_F(RecordingDevice, CubeIsTwentyFourQuadVerticesInFaceOrder)
{
    // The scale is half the edge length, since each corner lies at the centre plus or minus the
    // scale on each axis. With centre (1, 2, 3) and 0.5 the first corner, "+--", is (1.5, 1.5,
    // 2.5).
    device.ImmediateShape(1, 2, 3, 0.5f, kImmediateShapeCube);
    const std::vector<std::string> calls = Calls(device);
    // Begin and a single normal come before the 24 vertices and End comes after them, 27 entries
    // in all.
    ASSERT_EQ(calls.size(), 2u + 24u + 1u);
    EXPECT_EQ(calls[0], "ImmediateBegin(2)");
    EXPECT_EQ(calls[1], "ImmediateNormal(0, 0, 0)");
    EXPECT_EQ(calls.back(), "ImmediateEnd()");
    // z-min, z-max, x-min, x-max, y-min, y-max faces.
    const char* const signs[24] = {"+--", "---", "-+-", "++-", "--+", "+-+", "+++", "-++",
                                   "-+-", "---", "--+", "-++", "+--", "++-", "+++", "+-+",
                                   "---", "+--", "+-+", "--+", "++-", "-+-", "-++", "+++"};
    const dynamic_array<ImmediateVertex>& vertices = device.GetImmediateMode().GetVertices();
    ASSERT_EQ(vertices.size(), 24u);
    const float centre[3] = {1, 2, 3};
    for (int v = 0; v < 24; ++v)
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_EQ(vertices[v].vertex[axis], centre[axis] + (signs[v][axis] == '+' ? 0.5f : -0.5f))
                << v << " " << axis;
}

TEST_F(RecordingDevice, DodecahedronIsOneHundredEightTriangleVerticesOnItsSphere)
{
    // The unit corners are stretched by 1.258408 times the scale, which gives a radius of 0.629204
    // here.
    const float scale = 0.5f, radius = 1.258408f * scale;
    device.ImmediateShape(1, 2, 3, scale, kImmediateShapeDodecahedron);
    const std::vector<std::string> calls = Calls(device);
    // Twelve pentagons cut into three triangles each give 36 triangles, or 108 vertices; begin,
    // normal and end bring the log to 111 entries.
    ASSERT_EQ(calls.size(), 2u + 108u + 1u);
    EXPECT_EQ(calls[0], "ImmediateBegin(0)");
    EXPECT_EQ(calls[1], "ImmediateNormal(0, 0, 0)");
    EXPECT_EQ(calls.back(), "ImmediateEnd()");
    const dynamic_array<ImmediateVertex>& vertices = device.GetImmediateMode().GetVertices();
    ASSERT_EQ(vertices.size(), 108u);
    EXPECT_FLOAT_EQ(vertices[0].vertex.x, 1 + radius * 0.607f);
    EXPECT_FLOAT_EQ(vertices[0].vertex.y, 2);
    EXPECT_FLOAT_EQ(vertices[0].vertex.z, 3 + radius * 0.795f);
    // A mistyped unit vertex leaves the sphere; a mistyped face makes a long edge.
    for (size_t v = 0; v < vertices.size(); ++v)
    {
        const Vector3f d = vertices[v].vertex - Vector3f(1, 2, 3);
        // The unit corners are rounded: the first, (0.607, 0, 0.795), has a length of about
        // 1.0002. The distance therefore only comes near the radius and needs a tolerance.
        EXPECT_NEAR(Magnitude(d), radius, 0.002f) << v;
    }
    // Walks the three edges of each triangle, the modulo closing the last one. On a regular
    // dodecahedron a pentagon's side is about 0.71 of the radius and its diagonal about 1.15,
    // while the next distance between two corners is 1.63. The bound of 1.2 thus lets through the
    // edges within one face and no others.
    for (size_t t = 0; t < vertices.size(); t += 3)
        for (int e = 0; e < 3; ++e)
            EXPECT_LT(Magnitude(vertices[t + e].vertex - vertices[t + (e + 1) % 3].vertex), 1.2f * radius)
                << t;
}

TEST_F(RecordingDevice, UnknownShapeLogsAndDrawsNothing)
{
    LogCapture log;
    // The shape is turned down before ImmediateBegin, so no half-open batch is left on the device.
    device.ImmediateShape(1, 2, 3, 0.5f, 2);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Unknown ImmediateShape"}));
    EXPECT_TRUE(device.GetRecordedCalls().empty());
}

TEST_F(RecordingDevice, DeletedBuffersLeaveTheListThatReloadingWalks)
{
    VBO* first = device.CreateVBO();
    VBO* second = device.CreateVBO();
    VBO* third = device.CreateVBO();
    device.ReloadResources();
    // The newest buffer comes first, so creation puts a buffer at the head of the list.
    EXPECT_EQ(std::vector<VBO*>(device.GetReloadedVBOs().begin(), device.GetReloadedVBOs().end()),
              (std::vector<VBO*>{third, second, first}));

    // The middle buffer goes, so its two neighbours have to be joined. Null is accepted and
    // changes nothing. The reloaded list describes the last walk alone: two buffers afterwards,
    // not three and two.
    device.DeleteVBO(second);
    device.DeleteVBO(nullptr);
    device.ReloadResources();
    EXPECT_EQ(std::vector<VBO*>(device.GetReloadedVBOs().begin(), device.GetReloadedVBOs().end()),
              (std::vector<VBO*>{third, first}));

    // A buffer deleted directly unlinks itself too.
    VEXEL_DELETE(third, kMemGfxDevice);
    device.ReloadResources();
    EXPECT_EQ(std::vector<VBO*>(device.GetReloadedVBOs().begin(), device.GetReloadedVBOs().end()),
              (std::vector<VBO*>{first}));
    // Removing the last buffer also covers the walk over an empty list, which has to clear the
    // result of the walk before.
    device.DeleteVBO(first);
    device.ReloadResources();
    EXPECT_TRUE(device.GetReloadedVBOs().empty());
}

TEST(GfxDeviceBase, ADeviceGoingUnlistsTheBuffersItLeavesBehind)
{
    // The device lists its buffers without owning them: leaving the inner block destroys the
    // device, and the test still has to delete both.
    VBO* survivors[2] = {};
    {
        NullGfxDevice device;
        survivors[0] = device.CreateVBO();
        survivors[1] = device.CreateVBO();
    }
    for (VBO* survivor : survivors)
    {
        // A buffer unlinks itself when deleted. If it were still linked here, that would touch the
        // list head that went away with the device.
        EXPECT_FALSE(survivor->IsLinked());
        VEXEL_DELETE(survivor, kMemGfxDevice);
    }
}

TEST_F(RecordingDevice, StateObjectsAreOnePerDescriptor)
{
    GfxBlendStateDesc additive;
    additive.srcBlend = 1;
    additive.dstBlend = 1;
    DeviceBlendState* first = device.CreateBlendState(additive);
    // Equal descriptors share one object, so the address can stand for the state. The descriptors
    // are equal by content, not by being the same variable, as the two default ones built in place
    // show.
    EXPECT_EQ(device.CreateBlendState(additive), first);
    EXPECT_NE(device.CreateBlendState(GfxBlendStateDesc{}), first);
    GfxRasterStateDesc noCull{.cullMode = 0};
    EXPECT_EQ(device.CreateRasterState(noCull), device.CreateRasterState(noCull));
    EXPECT_NE(device.CreateRasterState(noCull), device.CreateRasterState(GfxRasterStateDesc{}));
}

namespace
{
// A plug-in callback is a plain function that gets only the event ID, so the test's device and
// results have to reach it through globals.
std::vector<int32_t> g_MarkerEvents;
// Borrowed from the running test, which sets it before any marker is sent; RecordMarker uses it
// without a null check.
NullGfxDevice* g_MarkerDevice = nullptr;

// Also makes a device call, so that the log shows where the callback ran between the
// InvalidateState calls.
void RecordMarker(int32_t eventID)
{
    g_MarkerEvents.push_back(eventID);
    g_MarkerDevice->ImmediateEnd();
}

// Multiplies the ID by ten so that its entries in the shared list can be told from those of
// RecordMarker.
void RecordMarkerTimesTen(int32_t eventID)
{
    g_MarkerEvents.push_back(eventID * 10);
}
} // namespace

TEST_F(RecordingDevice, CustomMarkerRunsEachPluginCallbackBetweenExternalRenderingCalls)
{
    g_MarkerDevice = &device;
    // The list outlives a single run of the test, so a repeat in the same process must not start
    // with old events.
    g_MarkerEvents.clear();
    ASSERT_TRUE(AddPluginRenderEventCallback(&RecordMarker));
    ASSERT_TRUE(AddPluginRenderEventCallback(&RecordMarkerTimesTen));
    // Adding the same callback again answers true but does not add a second entry: one marker
    // yields 7 and 70, not 7, 70 and 7.
    ASSERT_TRUE(AddPluginRenderEventCallback(&RecordMarker));

    // Although the marker is sent to a device directly, no callback runs until some device is
    // current.
    device.InsertCustomMarker(7);
    EXPECT_TRUE(g_MarkerEvents.empty()) << "no current device";

    SetGfxDevice(&device);
    device.InsertCustomMarker(7);
    SetGfxDevice(nullptr);
    EXPECT_EQ(g_MarkerEvents, (std::vector<int32_t>{7, 70}));
    // Each callback has its own pair of InvalidateState calls, so the second starts from clean
    // state after whatever the first did. Two callbacks make four of them, with the ImmediateEnd
    // of RecordMarker inside the first pair. The earlier marker, sent without a current device,
    // left no entry.
    EXPECT_EQ(Calls(device),
              (std::vector<std::string>{"InvalidateState()", "ImmediateEnd()", "InvalidateState()",
                                        "InvalidateState()", "InvalidateState()"}));
    // Registration is not tied to the device, so a callback left behind would run in later tests
    // and use a pointer to a device that is gone.
    RemovePluginRenderEventCallback(&RecordMarker);
    RemovePluginRenderEventCallback(&RecordMarkerTimesTen);
}

TEST(GfxDeviceBase, CurrentDevicesBuiltinValuesAreTheOnesLookupsRead)
{
    // The block that lookups read while no device is current. Its address is what both returns to
    // the default are checked against.
    BuiltinShaderParamValues* own = &GetBuiltinParamValues();
    {
        NullGfxDevice device;
        SetGfxDevice(&device);
        EXPECT_EQ(&GetBuiltinParamValues(), &device.GetBuiltinParamValues());
        // Everything zero but the light positions' first component.
        for (int32_t i = 0; i < kBuiltinVectorCount; ++i)
        {
            const bool lightPosition = i >= kShaderVecLightPosition0 && i < kShaderVecLightPosition0 + 8;
            EXPECT_EQ(device.GetBuiltinParamValues().vectors[i].x, lightPosition ? 1.0f : 0.0f) << i;
        }
        SetGfxDevice(nullptr);
        EXPECT_EQ(&GetBuiltinParamValues(), own);
        // Made current once more, so that the device's destructor has to switch the lookups back
        // without a call to SetGfxDevice.
        SetGfxDevice(&device);
    }
    // A device destroyed while current leaves no dangling block behind.
    EXPECT_EQ(&GetBuiltinParamValues(), own);
    SetGfxDevice(nullptr);
}

TEST_F(RecordingDevice, PresentFramePresentsToTheScreenOnce)
{
    device.PresentFrame();
    EXPECT_EQ(device.GetPresentCount(), 1);
    EXPECT_EQ(Calls(device), (std::vector<std::string>{"PresentToScreen()"}));
}

TEST(GfxDeviceBase, RealAndUnderlyingDevicesAreTheCurrentDevice)
{
    NullGfxDevice device;
    // Both accessors follow SetGfxDevice directly, including back to null.
    SetGfxDevice(&device);
    EXPECT_EQ(GetRealGfxDevice(), &device);
    EXPECT_EQ(GetUnderlyingGfxDevice(), &device);
    SetGfxDevice(nullptr);
    EXPECT_EQ(GetRealGfxDevice(), nullptr);
    EXPECT_EQ(GetUnderlyingGfxDevice(), nullptr);
}

TEST(GfxDeviceBase, WorldMatrixAndTypeSetsMatrixNormalizationAndBackface)
{
    struct Case
    {
        int32_t transformType;
        int32_t normalization;
        bool backface;
    };
    // The rows fit a transform type made of bits: the low two give the normalization and 4 gives
    // the backface flag. So 6, which is 4 + 2, means normalization 2 with backface, and 4 alone
    // means backface without normalization.
    for (const Case c : {Case{6, 2, true}, Case{1, 1, false}, Case{4, 0, true}, Case{0, 0, false}})
    {
        // A new device for each row, so a value left over from the row before cannot satisfy a
        // check.
        NullGfxDevice device;
        const Matrix4x4f m = NumberedMatrix();
        device.SetWorldMatrixAndType(m, c.transformType);
        EXPECT_EQ(std::memcmp(device.GetWorldMatrix().GetPtr(), m.GetPtr(), sizeof(float) * 16), 0);
        EXPECT_EQ(device.GetNormalization(), c.normalization) << c.transformType;
        EXPECT_EQ(device.GetBackface(), c.backface) << c.transformType;
    }
}

TEST(GfxDeviceBase, DeviceProjectionMatrixConversion)
{
    const Matrix4x4f original = NumberedMatrix();
    for (const bool invertY : {false, true})
    {
        Matrix4x4f m = original;
        // With true as the second argument the matrix stays as it is, bit for bit, and even a
        // wanted y inversion is not applied.
        CalculateDeviceProjectionMatrix(m.GetPtr(), true, invertY);
        EXPECT_EQ(std::memcmp(m.GetPtr(), original.GetPtr(), sizeof(float) * 16), 0) << invertY;
    }
    for (const bool invertY : {false, true})
    {
        Matrix4x4f m = original;
        CalculateDeviceProjectionMatrix(m.GetPtr(), false, invertY);
        for (int column = 0; column < 4; ++column)
        {
            EXPECT_EQ(m.Get(0, column), original.Get(0, column));
            EXPECT_EQ(m.Get(1, column), invertY ? -original.Get(1, column) : original.Get(1, column));
            // The third row becomes half of itself plus half of the fourth, which moves depth from
            // the range -w to w into 0 to w: z = -w gives 0 and z = w gives w. The elements are
            // whole numbers from 1 to 16, so the halves are exact and can be compared with
            // equality.
            EXPECT_EQ(m.Get(2, column), 0.5f * original.Get(2, column) + 0.5f * original.Get(3, column));
            EXPECT_EQ(m.Get(3, column), original.Get(3, column));
        }
    }
}
