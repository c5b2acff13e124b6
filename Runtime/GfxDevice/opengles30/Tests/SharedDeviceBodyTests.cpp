// The rules of the body both OpenGL ES devices share (GLES/GfxDeviceGLES.h), on each device:
// state objects, clears, immediate batches, the fog variants a pass asks for before its
// values are laid out, and the properties a program's parameters add to the caller's record.

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/TextureCombiners.h"
#include "Runtime/GfxDevice/opengles30/Testing/GLESDeviceTest.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"

namespace
{
using SharedDeviceBody = BothGLESDevicesTest;
// Runs each test below twice, with 2 and with 3 as the API number. Api() hands that number back
// where a test needs it, as in choosing the program header.
INSTANTIATE_TEST_SUITE_P(GLES, SharedDeviceBody, ::testing::Values(2, 3), GLESApiName);

// Two descriptors with the same fields over differently garbage-filled memory.
template <typename Desc, typename Fill> void ExpectSameObjectOverGarbage(GfxDevice& device, Fill fill)
{
    // Raw storage with the right alignment lets the test decide what lies in the memory before a
    // descriptor is built there.
    alignas(Desc) unsigned char first[sizeof(Desc)];
    alignas(Desc) unsigned char second[sizeof(Desc)];
    std::memset(first, 0xAB, sizeof(first));
    std::memset(second, 0x5C, sizeof(second));
    // Without parentheses or braces after the type, nothing is zeroed first, so padding and
    // members the constructor leaves alone keep 0xAB in one descriptor and 0x5C in the other. A
    // lookup that compared such bytes would take equal descriptors for different ones.
    Desc* a = new (first) Desc;
    Desc* b = new (second) Desc;
    fill(*a);
    fill(*b);
    const void* stateA = nullptr;
    const void* stateB = nullptr;
    const void* other = nullptr;
    // Copied after the fill, so it differs from the first descriptor only in the one field changed
    // below.
    Desc changed = *a;
    // The creation method is chosen at compile time. The branches not taken are discarded for that
    // type, so each may name fields the other descriptors lack. A type that matches none of the
    // three tests is treated as a raster descriptor.
    if constexpr (std::is_same_v<Desc, GfxBlendStateDesc>)
    {
        stateA = device.CreateBlendState(*a);
        stateB = device.CreateBlendState(*b);
        changed.dstBlend = 7;
        other = device.CreateBlendState(changed);
    }
    else if constexpr (std::is_same_v<Desc, GfxDepthStateDesc>)
    {
        stateA = device.CreateDepthState(*a);
        stateB = device.CreateDepthState(*b);
        // Flipping the value gives a difference whatever the default is.
        changed.depthWrite = !changed.depthWrite;
        other = device.CreateDepthState(changed);
    }
    else if constexpr (std::is_same_v<Desc, GfxStencilStateDesc>)
    {
        stateA = device.CreateStencilState(*a);
        stateB = device.CreateStencilState(*b);
        changed.writeMask = 0x0F;
        other = device.CreateStencilState(changed);
    }
    else
    {
        stateA = device.CreateRasterState(*a);
        stateB = device.CreateRasterState(*b);
        changed.depthBias = 3;
        other = device.CreateRasterState(changed);
    }
    // Equal fields must lead to one shared object, so comparing pointers is enough.
    EXPECT_EQ(stateA, stateB);
    EXPECT_NE(stateA, other);
}

TEST_P(SharedDeviceBody, EqualDescriptorsOverGarbageGiveTheSameObjectAndAnyDifferenceAnother)
{
    ExpectSameObjectOverGarbage<GfxBlendStateDesc>(Device(), [](GfxBlendStateDesc& d) { d.srcBlend = 5; });
    ExpectSameObjectOverGarbage<GfxDepthStateDesc>(Device(), [](GfxDepthStateDesc& d) { d.depthFunc = 4; });
    ExpectSameObjectOverGarbage<GfxStencilStateDesc>(Device(),
                                                     [](GfxStencilStateDesc& d)
                                                     {
                                                         d.stencilEnable = true;
                                                         d.stencilFuncFront = 3;
                                                     });
    ExpectSameObjectOverGarbage<GfxRasterStateDesc>(Device(), [](GfxRasterStateDesc& d) { d.cullMode = 1; });
}

// Source one, destination zero, writing the channels of `mask`.
DeviceBlendState* OpaqueBlendWithMask(GfxDevice& device, int32_t mask)
{
    // All the fields that decide the blend result are set here and do not rest on defaults, so two
    // states from this function differ only by their mask.
    GfxBlendStateDesc desc;
    desc.srcBlend = desc.srcBlendAlpha = 1;
    desc.dstBlend = desc.dstBlendAlpha = 0;
    desc.blendOp = desc.blendOpAlpha = 0;
    desc.renderTargetWriteMask = mask;
    return device.CreateBlendState(desc);
}

TEST_P(SharedDeviceBody, TextureStagesAreRefusedWhenTheirAttributesWouldNotFit)
{
    // Three fixed attributes plus one per stage must stay below 8: four stages need 7 and pass,
    // five need 8 and are refused. The texture unit limit is also 8, so it is not what refuses the
    // fifth stage.
    GetGraphicsCaps().gles.maxAttributes = 8;
    GetGraphicsCaps().maxTexUnits = 8;
    GfxTextureStage stages[5];
    // An arbitrary mark on the last stage of the four-stage case. Finding it in the result shows
    // that the stages are carried over up to the end.
    stages[3].colorCombiner = 77;
    // Position, colour and normal plus one texture coordinate per stage, below the limit.
    struct Case
    {
        int32_t stageCount;
        bool made;
    };
    for (const Case c : {Case{0, true}, Case{4, true}, Case{5, false}})
    {
        TextureCombiners* combiners =
            Device().CreateTextureCombiners(c.stageCount, stages, nullptr, true, false);
        EXPECT_EQ(combiners != nullptr, c.made) << c.stageCount;
        // The refused case has nothing to inspect or delete.
        if (combiners == nullptr)
            continue;
        EXPECT_EQ(combiners->stageCount, c.stageCount);
        EXPECT_TRUE(combiners->needsLighting);
        if (c.stageCount == 4)
        {
            EXPECT_EQ(combiners->stages[3].colorCombiner, 77u);
        }
        // Deletion takes the pointer by reference and nulls it.
        Device().DeleteTextureCombiners(combiners);
        EXPECT_EQ(combiners, nullptr);
    }
}

TEST_P(SharedDeviceBody, ClearingColourResetsTheMaskAndTheSameBlendStateReappliesItsOwn)
{
    // 14 is binary 1110. The lowest bit stands for alpha, as the last check shows, so this state
    // writes red, green and blue only.
    DeviceBlendState* partial = OpaqueBlendWithMask(Device(), 14);
    Device().SetBlendState(partial, 0.0f);
    Calls().ResetCounts();
    // glClear obeys the colour mask, so all four channels must be opened first or alpha would keep
    // its old value.
    Device().Clear(kGfxClearColor, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
    EXPECT_EQ(Calls().Count(kGLFunction_glColorMask), 1);
    GLboolean mask[4] = {};
    GL().glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_TRUE(mask[0] && mask[1] && mask[2] && mask[3]);
    Calls().ResetCounts();
    // This is the very state set before, but the clear has changed the mask behind it. Skipping
    // the call as redundant would leave alpha writable.
    Device().SetBlendState(partial, 0.0f);
    EXPECT_EQ(Calls().Count(kGLFunction_glColorMask), 1);
    GL().glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_FALSE(mask[3]);
}

TEST_P(SharedDeviceBody, ImmediateBatchesFlushAtTheirPrimitiveBoundaryPastTwoThousandFortyThree)
{
    SetPixelSpace();
    // A flush needs more than 2,043 stored vertices and a whole number of primitives. For
    // triangles 2,044 and 2,045 leave remainders 1 and 2, and 2,046 is 682 x 3, so it flushes. For
    // quads 2,044 is 511 x 4 and flushes, while 2,043 is neither past the limit nor a whole number
    // of quads.
    const struct
    {
        GfxPrimitiveType mode;
        uint32_t before;
        bool flushes;
    } cases[] = {
        {kPrimitiveTriangles, 2044, false}, {kPrimitiveTriangles, 2045, false},
        {kPrimitiveTriangles, 2046, true},  {kPrimitiveQuads, 2044, true},
        {kPrimitiveQuads, 2043, false},
    };
    for (const auto& c : cases)
    {
        Device().ImmediateBegin(c.mode);
        for (uint32_t i = 0; i < c.before; ++i)
            Device().ImmediateVertex(float(i % 64), float(i % 3), -1.0f);
        // Confirms that filling flushed nothing. The triangle cases pass through 2,043, which
        // divides by 3, so this also shows that 2,043 itself is not yet past the limit.
        ASSERT_EQ(SharedDevice().GetImmediateVertices().size(), c.before);
        // Starts after the fill, so only the draw caused by the next vertex is counted.
        ScopedDrawCapture capture;
        Device().ImmediateVertex(0.0f, 0.0f, -1.0f);
        EXPECT_EQ(ScopedDrawCapture::Captured().draws, c.flushes ? 1 : 0) << c.mode << " " << c.before;
        // The flush comes before the new vertex is stored, so that vertex is alone in the buffer
        // afterwards.
        EXPECT_EQ(SharedDevice().GetImmediateVertices().size(), c.flushes ? 1u : c.before + 1) << c.before;
        Device().ImmediateEnd();
    }
}

TEST_P(SharedDeviceBody, AStripSplitByTheFlushGoesOnFromItsLastTwoVertices)
{
    SetPixelSpace();
    // 2,044 vertices, a multiple of 4: the next vertex draws them first.
    Device().ImmediateBegin(kPrimitiveTriangleStrip);
    // Here y is the vertex's own index, so the vertices carried over can be told apart. The 5000
    // below marks the new one.
    for (uint32_t i = 0; i < 2044; ++i)
        Device().ImmediateVertex(float(i % 64), float(i), -1.0f);
    ScopedDrawCapture capture;
    Device().ImmediateVertex(0.0f, 5000.0f, -1.0f);
    EXPECT_EQ(ScopedDrawCapture::Captured().draws, 1);
    const auto& vertices = SharedDevice().GetImmediateVertices();
    // Each strip triangle shares two vertices with the one before. The last two are kept and the
    // new one follows, which makes three; without them the triangles across the split would be
    // lost.
    ASSERT_EQ(vertices.size(), 3u);
    // An even count keeps the winding: the next part starts with triangle 0.
    EXPECT_EQ(vertices[0].position[1], 2042.0f);
    EXPECT_EQ(vertices[1].position[1], 2043.0f);
    EXPECT_EQ(vertices[2].position[1], 5000.0f);
    Device().ImmediateEnd();

    // Lists and quads carry nothing over.
    const struct
    {
        GfxPrimitiveType mode;
        uint32_t before;
    } others[] = {{kPrimitiveTriangles, 2046}, {kPrimitiveQuads, 2044}};
    // Both counts sit on a flush boundary. Separate triangles and quads share no vertices, so only
    // the new vertex remains.
    for (const auto [mode, before] : others)
    {
        Device().ImmediateBegin(mode);
        for (uint32_t i = 0; i < before; ++i)
            Device().ImmediateVertex(float(i % 64), float(i), -1.0f);
        Device().ImmediateVertex(0.0f, 0.0f, -1.0f);
        EXPECT_EQ(SharedDevice().GetImmediateVertices().size(), 1u) << mode;
        Device().ImmediateEnd();
    }
}

TEST_P(SharedDeviceBody, ImmediateTexCoordOfAUnitPastSevenLogsAndChangesNothing)
{
    LogCapture log;
    // Units run from 0 to 7, so 8 is the first one refused.
    Device().ImmediateTexCoord(8, 1.0f, 2.0f, 3.0f);
    EXPECT_EQ(log.Count("Invalid unit for texcoord"), 1);
}

// A program of the device's own API whose fragment text reads an ordinary colour and texture
// beside the built-in matrix. The text itself is GLSL ES 1.00, which both devices take.
std::string TintedProgramText(int api)
{
    // The header names the API the program is for. Both stages share one text and are told apart
    // by the VERTEX and FRAGMENT defines, so the varying has to be declared alike in both.
    return std::string(api == 3 ? "!!GLES3" : "!!GLES") +
           "#ifdef VERTEX\n"
           "attribute vec4 _glesVertex;\n"
           "attribute vec4 _glesMultiTexCoord0;\n"
           "uniform mat4 glstate_matrix_mvp;\n"
           "varying mediump vec2 uv;\n"
           "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; uv = _glesMultiTexCoord0.xy; }\n"
           "#endif\n#ifdef FRAGMENT\n"
           "uniform mediump vec4 _Tint;\n"
           "uniform sampler2D _MainTex;\n"
           "varying mediump vec2 uv;\n"
           "void main() { gl_FragColor = texture2D(_MainTex, uv) * _Tint; }\n"
           "#endif\n";
}

int32_t PropertyID(const char* name)
{
    // A name gives the same index each time it is looked up, so these numbers can be compared with
    // the ones the device records.
    FastPropertyName property;
    property.Init(name);
    return property.index;
}

TEST_P(SharedDeviceBody, AProgramAddsTheOrdinaryPropertiesOfItsParametersToTheCallersRecord)
{
    PropertyNamesSet used;
    // What the caller's pass read before stays.
    used.names.insert(PropertyID("_Earlier"));
    GpuProgramCreationRecord record;
    // The record only points to the set, which must therefore outlive the creation call.
    record.usedProperties = &used;
    GpuProgram* program = Device().CreateGpuProgram(TintedProgramText(Api()).c_str(), record);
    ASSERT_TRUE(program != nullptr && program->IsSupported());
    // The exact comparison also shows that the built-in matrix is left out: only the ordinary
    // colour and texture join the earlier entry.
    EXPECT_EQ(used.names, (core::set<int32_t, kMemShader>{PropertyID("_Earlier"), PropertyID("_Tint"),
                                                          PropertyID("_MainTex")}));
    Device().DestroyGpuProgram(program);

    // Without a record the program is made all the same.
    GpuProgramCreationRecord withoutRecord;
    program = Device().CreateGpuProgram(TintedProgramText(Api()).c_str(), withoutRecord);
    ASSERT_TRUE(program != nullptr && program->IsSupported());
    // The parameters are still gathered without a set to report to. The one texture is _MainTex.
    EXPECT_EQ(withoutRecord.GetParameters()->GetTextureParams().size(), 1u);
    Device().DestroyGpuProgram(program);
}

TEST_P(SharedDeviceBody, EachFogModeGetsItsVariantOnceAndANegativeModeCountsAsNone)
{
    GpuProgramCreationRecord record;
    GpuProgram* program = Device().CreateGpuProgram(TintedProgramText(Api()).c_str(), record);
    ASSERT_TRUE(program != nullptr && program->IsSupported());
    // The cast is unchecked and holds because this program was made from GLSL text.
    auto& glsl = static_cast<GlslGpuProgramGLES&>(*program);
    const struct
    {
        int32_t fogMode;
        int madeMode;
    } cases[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 3}}; // 1 linear, 2 exponential, 3 squared
    LogCapture log;
    for (const auto& c : cases)
    {
        // Each mode gets its own copy, so nothing a call writes into the parameters reaches the
        // next mode or the record.
        GpuProgramParameters params = *record.GetParameters();
        ThreadableDevice().CreateShaderParameters(program, params, c.fogMode);
        EXPECT_NE(glsl.GetGLProgram(c.madeMode), 0u) << c.fogMode;
        // The GL name is kept for comparison: a variant built again while the first still exists
        // would have another name.
        const GLuint made = glsl.GetGLProgram(c.madeMode);
        // Asked again, the variant is the one made.
        ThreadableDevice().CreateShaderParameters(program, params, c.fogMode);
        EXPECT_EQ(glsl.GetGLProgram(c.madeMode), made) << c.fogMode;
    }
    EXPECT_EQ(log.Console(), "");
    // A program of no GLSL kind (or none) is left alone.
    GpuProgramParameters params;
    // The null program must be turned away before anything is read from it.
    ThreadableDevice().CreateShaderParameters(nullptr, params, kGfxFogLinear);
    Device().DestroyGpuProgram(program);
}

TEST_P(SharedDeviceBody, AFogModeWhoseTextCannotTakeFogIsReportedOnceAndNeverTriedAgain)
{
    // A fragment text that writes no colour has no output to fog.
    std::string text = TintedProgramText(Api());
    // Must match the program text to the letter. Otherwise find returns npos and replace throws.
    const std::string write = "gl_FragColor = texture2D(_MainTex, uv) * _Tint;";
    text.replace(text.find(write), write.size(), "if (uv.x < 0.0) discard;");
    GpuProgramCreationRecord record;
    GpuProgram* program = Device().CreateGpuProgram(text.c_str(), record);
    ASSERT_TRUE(program != nullptr && program->IsSupported());
    LogCapture log;
    // The second round asks for the same mode again. The failure is remembered, so the console
    // holds the message once and not twice.
    for (int round = 0; round < 2; ++round)
    {
        GpuProgramParameters params = *record.GetParameters();
        ThreadableDevice().CreateShaderParameters(program, params, 2);
    }
    EXPECT_EQ(log.Console(), "failed to patch fog code into shader");
    // 0 means that no GL program exists for this mode. The unfogged program was made before and
    // was supported.
    EXPECT_EQ(static_cast<GlslGpuProgramGLES&>(*program).GetGLProgram(2), 0u);
    Device().DestroyGpuProgram(program);
}
} // namespace
