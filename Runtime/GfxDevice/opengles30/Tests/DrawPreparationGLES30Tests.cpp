// What reaches the GPU before each draw of the OpenGL ES 3.0 device: immediate-mode batches
// from client memory or a pooled buffer, the built-in matrices and a program's block values in
// uniform blocks (uploaded only when they changed), and the fog parameters; beside the OpenGL
// ES 2.0 device where both follow one rule.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/GfxDevice/GLES/GlesBuiltinVectors.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/opengles30/Testing/GLESDeviceTest.h"

namespace
{
using DrawPreparationGLES30 = GLES30DeviceTest;

// Draws one quad at once, with its corners in order around the edge. The coordinates go to the
// device unchanged, so the tests call SetFlatDrawing first.
void PixelQuad(GfxDevice& device, float x0, float y0, float x1, float y1)
{
    device.ImmediateBegin(kPrimitiveQuads);
    // Only the first corner names std::pair; the other braces take their type from it.
    for (const auto& [x, y] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}})
        device.ImmediateVertex(x, y, -1.0f);
    device.ImmediateEnd();
}

// Nine vertices stay under 2048 bytes and ten do not, which puts one vertex between 205 and 227
// bytes. A change to the vertex layout can therefore move this limit and the two cases with it.
TEST_F(DrawPreparationGLES30, ImmediateBatchesUnderTwoKilobytesDrawFromClientMemory)
{
    SetFlatDrawing();
    const struct
    {
        int vertices;
        size_t borrowed;
    } cases[] = {{9, 0}, {10, 1}};
    for (const auto& c : cases)
    {
        // Read again in each round, because no frame advances here and a buffer borrowed earlier
        // would still be counted. A borrowed buffer shows up after ImmediateEnd because it was
        // released while in flight.
        const size_t inUse = GetDataBufferPool().GetInUseCount();
        Device().ImmediateBegin(kPrimitiveTriangles);
        for (int i = 0; i < c.vertices; ++i)
            Device().ImmediateVertex(float(i * 6), float((i % 3) * 20), -1.0f);
        Device().ImmediateEnd();
        EXPECT_EQ(GetDataBufferPool().GetInUseCount(), inUse + c.borrowed) << c.vertices;
    }
}

// The device takes the index buffer with the first quad, not at creation, and later quads share
// it. After InvalidateState the old pointer must not be used, as the buffer is back with the pool.
TEST_F(DrawPreparationGLES30, TheQuadIndexBufferIsTakenOnceAndGivenBackByAnInvalidation)
{
    SetFlatDrawing();
    EXPECT_EQ(Device30().GetImmediateMode().quadIndexBuffer, nullptr);
    PixelQuad(Device(), 0, 0, 8, 8);
    const DataBufferGLES30* quads = Device30().GetImmediateMode().quadIndexBuffer;
    ASSERT_NE(quads, nullptr);
    EXPECT_EQ(quads->GetSize(), 6144);
    EXPECT_EQ(quads->GetKind(), kDataBufferStaticIndex);
    PixelQuad(Device(), 8, 8, 16, 16);
    EXPECT_EQ(Device30().GetImmediateMode().quadIndexBuffer, quads);
    Device().InvalidateState();
    EXPECT_EQ(Device30().GetImmediateMode().quadIndexBuffer, nullptr);
}

TEST_F(DrawPreparationGLES30, AnUnchangedBlockIsNotUploadedAgain)
{
    SetFlatDrawing();
    Device().BeforeDrawCall(false);
    UniformBufferSet& blocks = Device30().GetUniformBuffers();
    // With no entries the loop below would check nothing and the test would pass empty.
    ASSERT_GT(blocks.GetEntryCount(), 0);
    Calls().ResetCounts();
    Device().BeforeDrawCall(false);
    EXPECT_EQ(Calls().Count(kGLFunction_glBufferData), 0);
    for (int entry = 0; entry < blocks.GetEntryCount(); ++entry)
        EXPECT_FALSE(blocks.IsDirty(entry));
    // A moved world matrix has to make the block dirty again, and the whole change goes up in one
    // upload.
    Matrix4x4f moved;
    moved.SetTranslate(Vector3f(1, 0, 0));
    Device().SetWorldMatrix(moved);
    Calls().ResetCounts();
    Device().BeforeDrawCall(false);
    EXPECT_EQ(Calls().Count(kGLFunction_glBufferData), 1);
}

TEST_F(DrawPreparationGLES30, TheSameBlockValueTwiceLeavesTheBlockClean)
{
    UniformBufferSet blocks;
    const int32_t entry = blocks.GetOrCreate(777, 32);
    // Cleans the new block first, so that the dirty flag checked below can only come from
    // SetValue.
    blocks.UploadAndBind();
    const float value[4] = {1, 2, 3, 4};
    // Fills bytes 16 to 32, the last 16 of the block.
    blocks.SetValue(entry, 16, value, sizeof(value));
    EXPECT_TRUE(blocks.IsDirty(entry));
    Calls().ResetCounts();
    blocks.UploadAndBind();
    blocks.SetValue(entry, 16, value, sizeof(value));
    // Bytes 28 to 36 would run past the end at 32, so the write is dropped whole. Writing only the
    // part that fits would put 1 over the stored 4 and make the block dirty.
    blocks.SetValue(entry, 28, value, 8);
    EXPECT_FALSE(blocks.IsDirty(entry));
    blocks.UploadAndBind();
    // The one upload is that of the first value; the second UploadAndBind finds the block clean.
    EXPECT_EQ(Calls().Count(kGLFunction_glBufferData), 1);
    // Two sizes of one name are two blocks, also where a packed key of name and size would
    // collide (name 0x10001 with 16 bytes, name 1 with 17); a bound one is bound once while
    // it stays.
    EXPECT_NE(blocks.GetOrCreate(777, 64), entry);
    // Size shifted up by 16 bits plus name gives 0x110001 for both pairs.
    EXPECT_NE(blocks.GetOrCreate(0x10001, 16), blocks.GetOrCreate(1, 17));
    // Both sizes have zeros in their low 16 bits, so a key that kept only those would take them
    // for one block.
    EXPECT_NE(blocks.GetOrCreate(5, 65536), blocks.GetOrCreate(5, 0x20000));
    Calls().ResetCounts();
    // Asks for the block at binding point 0. The two calls after it bind it once between them, and
    // the blocks that were given no point are not bound.
    blocks.Find(777, 0, 32);
    blocks.UploadAndBind();
    blocks.UploadAndBind();
    EXPECT_EQ(Calls().Count(kGLFunction_bindBufferBase), 1);
    blocks.Clear();
}

// A "!!GLES3" program whose vertex stage reads the model-view-projection and normal matrices
// and a tint from one uniform block and outputs the normal matrix's second column times the
// tint, bound on the device with the tint as its block value.
class BlockProgram
{
public:
    // Compiles the program and hands the device plain pointers to the parameters and values. They
    // point into this object, so it has to stay alive while the program is set.
    BlockProgram(GfxDevice& device, const float (&tint)[4]) : m_Device(device)
    {
        // One text holds both stages, told apart by the VERTEX and FRAGMENT defines. The block
        // names no layout, so GLSL's default applies and the driver chooses the offsets and the
        // matrix stride.
        const std::string text =
            "!!GLES3#ifdef VERTEX\n#version 300 es\nin vec4 _glesVertex;\n"
            "uniform Values { mat4 glstate_matrix_mvp; mat3 _glesNormalMatrix; vec4 _Tint; };\n"
            "out lowp vec4 v_color;\n"
            "void main() { gl_Position = glstate_matrix_mvp * _glesVertex;\n"
            "    v_color = vec4(_glesNormalMatrix[1], 1.0) * _Tint; }\n#endif\n"
            "#ifdef FRAGMENT\n#version 300 es\nin lowp vec4 v_color;\nout lowp vec4 color;\n"
            "void main() { color = v_color; }\n#endif\n";
        m_Program = device.CreateGpuProgram(core::string(text.c_str()), m_Record);
        auto* glsl = dynamic_cast<GlslGpuProgramGLES*>(m_Program);
        // These checks are EXPECT because gtest's fatal ASSERT macros can't be used in a
        // constructor.
        EXPECT_TRUE(glsl != nullptr && glsl->IsSupported());
        const GpuProgramParameters& params = *m_Record.GetParameters();
        EXPECT_EQ(params.GetConstantBuffers().size(), 1u);
        // Only the tint's four floats, 4 * 4 = 16 bytes, come from the caller; the device supplies
        // both matrices.
        EXPECT_EQ(params.GetValuesSize(), 16);
        m_Values.assign(tint, tint + 4);
        // The program carries both stages, so it fills a single slot; the three arrays are read by
        // the same index.
        GpuProgram* programs[kShaderTypeCount] = {nullptr, m_Program, nullptr};
        const GpuProgramParameters* list[kShaderTypeCount] = {nullptr, &params, nullptr};
        const uint8_t* buffers[kShaderTypeCount] = {
            nullptr, reinterpret_cast<const uint8_t*>(m_Values.data()), nullptr};
        static_cast<GfxThreadableDevice&>(device).SetShadersThreadable(programs, list, buffers);
    }
    // Takes the program off the device before destroying it, so the device keeps no pointers to
    // the program, the record or the values, which go away right after.
    ~BlockProgram()
    {
        GpuProgram* none[kShaderTypeCount] = {};
        const GpuProgramParameters* noParams[kShaderTypeCount] = {};
        const uint8_t* noBuffers[kShaderTypeCount] = {};
        static_cast<GfxThreadableDevice&>(m_Device).SetShadersThreadable(none, noParams, noBuffers);
        m_Device.DestroyGpuProgram(m_Program);
    }

private:
    GfxDevice& m_Device;
    GpuProgramCreationRecord m_Record;
    GpuProgram* m_Program = nullptr;
    std::vector<float> m_Values;
};

TEST_F(DrawPreparationGLES30, AProgramsBlockGetsItsValuesAndMatricesAtTheDriversStride)
{
    SetFlatDrawing();
    GfxBlendStateDesc opaque;
    opaque.srcBlend = opaque.srcBlendAlpha = 1;
    Device().SetBlendState(Device().CreateBlendState(opaque), 0.0f);
    Device().Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
    const float tint[4] = {1.0f, 0.5f, 1.0f, 1.0f};
    // Declared before the draw and alive to the end of the test, so the program is still set when
    // the quad is drawn.
    BlockProgram program(Device(), tint);
    PixelQuad(Device(), 0, 0, 64, 64);
    // The second column of the identity normal matrix, (0, 1, 0), tinted.
    const std::array<uint8_t, 4> pixel = Pixel(32, 32);
    EXPECT_EQ(pixel[0], 0);
    // Green is 1 * 0.5 * 255 = 127.5, which may round either way. If the nine matrix floats were
    // copied without gaps into columns 16 bytes apart, the second column would read (1, 0, 0) and
    // the pixel would be red.
    EXPECT_NEAR(pixel[1], 128, 1);
    EXPECT_EQ(pixel[2], 0);
}

using BothDevicesDrawing = BothGLESDevicesTest;
// Runs each TEST_P of this suite once per device; the value 2 or 3 is what Api() returns.
INSTANTIATE_TEST_SUITE_P(GLES, BothDevicesDrawing, ::testing::Values(2, 3), GLESApiName);

// The cast is unchecked, so api has to match the device. The result refers to the device's own
// array and changes with the next batch.
const dynamic_array<ImmediateVertexGLES>& ImmediateVertices(GfxDevice& device, int api)
{
    return api == 3 ? static_cast<GfxDeviceGLES30&>(device).GetImmediateVertices()
                    : static_cast<GfxDeviceGLES20&>(device).GetImmediateVertices();
}

// 1.5 is cut to 255 and -0.2 to 0, while 0.5 * 255 = 127.5 loses its fraction and gives 127;
// rounding would give 128. The batch is not ended before the colour is read, so the vertex is
// still in the device's array.
TEST_P(BothDevicesDrawing, ImmediateColoursSaturateAndTruncate)
{
    Device().ImmediateBegin(kPrimitiveTriangles);
    Device().ImmediateColor(1.5f, -0.2f, 0.5f, 1.0f);
    Device().ImmediateVertex(0, 0, 0);
    const uint8_t* color = ImmediateVertices(Device(), Api())[0].color;
    EXPECT_EQ((std::array<uint8_t, 4>{color[0], color[1], color[2], color[3]}),
              (std::array<uint8_t, 4>{255, 0, 127, 255}));
    Device().ImmediateBegin(kPrimitiveTriangles);
}

// Each quad becomes two triangles over six indices: 2 * 6 = 12 indices and 12 / 3 = 4 triangles.
// The statistics count those triangles as the primitives, but only the 8 vertices given, not the
// 12 indexed.
TEST_P(BothDevicesDrawing, AQuadBatchOfEightVerticesDrawsTwelveIndicesAndFourTriangles)
{
    SetFlatDrawing();
    Device().GetFrameStats().ResetFrameCounters();
    ScopedDrawCapture capture;
    Device().ImmediateBegin(kPrimitiveQuads);
    for (int quad = 0; quad < 2; ++quad)
        for (const auto& [x, y] : {std::pair{0.0f, 0.0f}, {8.0f, 0.0f}, {8.0f, 8.0f}, {0.0f, 8.0f}})
            Device().ImmediateVertex(x + 16.0f * quad, y, -1.0f);
    Device().ImmediateEnd();
    EXPECT_EQ(ScopedDrawCapture::Captured().count, 12);
    EXPECT_EQ(Device().GetFrameStats().frame.triangles, 4);
    EXPECT_EQ(Device().GetFrameStats().frame.primitives, 4);
    EXPECT_EQ(Device().GetFrameStats().frame.vertices, 8);
}

TEST_P(BothDevicesDrawing, LinearFogParametersAndTheirEmptyRange)
{
    // z is -1 / (end - start) and w is end / (end - start), so z * distance + w falls from 1 at
    // the start to 0 at the end: for 0 to 10, a distance of 5 gives -0.5 + 1 = 0.5. An empty range
    // such as 5 to 5 would divide by zero and gives 0 for both.
    const struct
    {
        float start, end, z, w;
    } cases[] = {{0.0f, 10.0f, -0.1f, 1.0f}, {5.0f, 5.0f, 0.0f, 0.0f}};
    for (const auto& c : cases)
    {
        GfxFogParams fog;
        fog.mode = kGfxFogLinear;
        fog.start = c.start;
        fog.end = c.end;
        fog.density = 0.5f;
        Device().EnableFog(fog);
        Device().BeforeDrawCall(false);
        const Vector4f& params =
            Device().GetBuiltinParamValues().vectors[GlesBuiltinVectorSlot(kGlesFogParams)];
        // The two density terms are filled in linear mode too, and the empty range does not touch
        // them.
        EXPECT_FLOAT_EQ(params.x, 0.5f * 1.2011224f);
        EXPECT_FLOAT_EQ(params.y, 0.5f * 1.442695f);
        EXPECT_FLOAT_EQ(params.z, c.z) << c.start;
        EXPECT_FLOAT_EQ(params.w, c.w) << c.start;
    }
}
} // namespace
